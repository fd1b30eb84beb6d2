#pragma once
// Reads a behaviour's field by the name scene files and scripts use, through the type
// registry, as the automation driver reads it. This is how tests observe working state
// that a type keeps private. References come back as the object or component they name.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPaths.h"
#include "platform/core/TypeRegistry.h"

namespace test_support {

/// Object paths as the engine's findByPath reads them, over one engine.
class EngineFieldContext : public platform::FieldContext {
  public:
    explicit EngineFieldContext(platform::Engine& engine) : engine_(engine) {}
    platform::GameObject* resolveObject(std::string_view path) override {
        return engine_.findByPath(path);
    }
    std::string pathOf(const platform::GameObject* object) const override {
        return object == nullptr ? std::string()
                                 : platform::paths::absolutePath(*object, engine_.roots());
    }
    platform::AssetLibrary& assets() override { return engine_.assets(); }
    const platform::TypeRegistry& types() const override { return engine_.types(); }

  private:
    platform::Engine& engine_;
};

/// The registered field `name` of `component`, as V (a value, a GameObject* or a
/// component pointer). Throws when the type or the field is not registered.
template <class V>
V readField(platform::Engine& engine, const platform::Component& component, std::string_view name) {
    const platform::TypeInfo* type = engine.types().find(std::type_index(typeid(component)));
    const platform::FieldInfo* field = type != nullptr ? type->field(name) : nullptr;
    if (field == nullptr) {
        throw std::logic_error("no registered field " + std::string(name));
    }
    EngineFieldContext context(engine);
    const platform::json value = field->get(component, context);
    if constexpr (std::is_pointer_v<V>) {
        if (value.is_null()) {
            return nullptr;
        }
        platform::GameObject* object = engine.findByPath(value.get<std::string>());
        if constexpr (std::is_same_v<V, platform::GameObject*>) {
            return object;
        } else {
            return object != nullptr ? object->getComponent<std::remove_pointer_t<V>>() : nullptr;
        }
    } else {
        return value.get<V>();
    }
}

}  // namespace test_support
