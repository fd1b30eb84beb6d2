/*
 * Passes a component's switching, delayed calls and tasks to its object's engine, which runs the
 * hooks.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

Engine& Component::engine() const {
    return object_->engine();
}

const std::string& Component::typeName() const {
    static const std::string unregistered = "(unregistered)";
    // Returned by reference, so the fallback name is static.
    return type_ != nullptr ? type_->name : unregistered;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) {
        return;
    }
    enabled_ = enabled;
    engine().noteActivityChanged();
    // Under an inactive object only the flag changes; enableComponent() reads it once the object
    // is activated.
    if (!object_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        engine().enableComponent(*this);
    } else {
        engine().disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    // Engine::destroy() sets destroyed_ but leaves enabled_ alone, so both are tested.
    return enabled_ && !destroyed_ && object_ != nullptr && object_->activeInHierarchy();
}

void Behaviour::invoke(std::function<void()> fn, float seconds) {
    engine().invoke(*this, std::move(fn), seconds);
}

// The task's first step runs before this returns.
void Behaviour::startTask(Task task) {
    engine().startTask(*this, std::move(task));
}

}  // namespace platform
