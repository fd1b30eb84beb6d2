#pragma once
// The type registry: how the engine knows a component type by name.
//
// Each component type registers a factory, its fields (public and private working
// fields, for the scene loader and for inspection) and its operations (for buttons,
// toggles and scripts to call). The engine registers its own types; the game registers
// its behaviours with one explicit call at start-up. Field values travel as JSON:
// numbers, booleans, strings, [x, y, z] vectors, [r, g, b, a] colours, object references
// as scene paths, asset references by name, arrays as lists and records as objects.
//
// A numeric field may declare the numbers it accepts (TypeBuilder::range, RecordBuilder::
// range). Every writer of fields goes through FieldInfo::set (the scene loader, catalogues,
// the automation driver), which checks the range before the field changes, so content and
// scripts are held to the one declaration.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

using json = nlohmann::json;

/// A problem with content: a scene, prefab, catalogue or asset file. The message says
/// what is wrong; loaders add the file, object path and field.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TypeRegistry;
class Engine;

/// Picks, as a scene is built, the one entry of a catalogue whose child a "childrenFrom"
/// with "buildOnly" builds in full; the other children stay empty (docs/content-format.md).
/// Given the engine and the number of entries; an index outside 0..count-1 builds none.
using ChildChooser = std::function<std::size_t(Engine& engine, std::size_t entryCount)>;

/// Entries a catalogue gains beyond its file, listed after the file's own, as a scene is
/// built: given the engine and the number of entries in the file; returns a JSON list of
/// entries (objects) or null for none. Called while the scene is built (staging), so it
/// only hands over what it holds; it must not load scenes or build objects.
using CatalogueSource =
    std::function<std::shared_ptr<const json>(Engine& engine, std::size_t fileEntries)>;

/// A 32-bit float as a JSON number with the fewest digits that read back the same float
/// (0.2f is written 0.2, not 0.20000000298023224). NaN and infinities become null.
json jsonFloat(float value);

/// What a field codec needs to turn references into text and back.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    /// The object at a path, or null. Relative paths start with "." (see SceneLoader).
    virtual GameObject* resolveObject(std::string_view path) = 0;
    virtual std::string pathOf(const GameObject* object) const = 0;
    virtual AssetLibrary& assets() = 0;
    virtual const TypeRegistry& types() const = 0;
};

/// The numbers a field accepts, both ends included.
struct NumberRange {
    double min = 0.0;
    double max = 0.0;
    /// Whether `value`, as the field would hold it, lies within the range.
    bool contains(double value) const;
    /// "0 to 10000": the ends as content would write them.
    std::string describe() const;
};

/// Throws ContentError ("3e+38 is outside the allowed range 0 to 10000") for the first
/// number in `value`, itself or an element of a list at any depth, outside `range`.
void checkRange(const json& value, const NumberRange& range);

struct FieldInfo {
    std::string name;
    std::string typeLabel;  // "float", "int", "GameObject", "Image[]", ...
    bool readOnly = false;
    /// The numbers the field accepts; none for fields without numbers or without a limit.
    std::optional<NumberRange> range;
    std::function<void(Component&, const json&, FieldContext&)> set;
    std::function<json(const Component&, FieldContext&)> get;
};

enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* argKindName(ArgKind kind);

/// The argument of an operation call or of a control's binding.
struct OpArgument {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    GameObject* object = nullptr;

    /// Converts a JSON value for an operation that takes `kind`; throws ContentError.
    static OpArgument fromJson(ArgKind kind, const json& value, FieldContext& context);
    json toJson(const FieldContext& context) const;
    bool operator==(const OpArgument& other) const;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArgument&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// False when the type keeps Component's empty update(): the update pass skips it.
    bool overridesUpdate = true;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view opName) const;
};

/// A plain record type (catalogue entries): fields only, stored inside components.
struct RecordInfo {
    struct Field {
        std::string name;
        std::function<void(void*, const json&, FieldContext&)> set;
        std::function<json(const void*, FieldContext&)> get;
        std::optional<NumberRange> range = std::nullopt;
    };
    std::string name;
    std::vector<Field> fields;
};

// ---------------------------------------------------------------------------------------
// Field codecs.

template <class T, class Enable = void>
struct FieldCodec;  // a record type falls through to the record codec below

template <>
struct FieldCodec<bool> {
    static const char* label() { return "bool"; }
    static void read(const json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) {
            throw ContentError("expected a boolean, got " + j.dump());
        }
        out = j.get<bool>();
    }
    static json write(bool v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static const char* label() { return "int"; }
    static void read(const json& j, int& out, FieldContext&);
    static json write(int v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static const char* label() { return "float"; }
    static void read(const json& j, float& out, FieldContext&);
    static json write(float v, FieldContext&);
};

template <>
struct FieldCodec<std::string> {
    static const char* label() { return "string"; }
    static void read(const json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) {
            throw ContentError("expected a string, got " + j.dump());
        }
        out = j.get_ref<const std::string&>();
    }
    static json write(const std::string& v, FieldContext&) { return v; }
};

template <>
struct FieldCodec<Vec3> {
    static const char* label() { return "Vector3"; }
    static void read(const json& j, Vec3& out, FieldContext&);
    static json write(Vec3 v, FieldContext&);
};

template <>
struct FieldCodec<Color> {
    static const char* label() { return "Color"; }
    static void read(const json& j, Color& out, FieldContext&);
    static json write(Color v, FieldContext&);
};

template <>
struct FieldCodec<GameObject*> {
    static const char* label() { return "GameObject"; }
    static void read(const json& j, GameObject*& out, FieldContext& context);
    static json write(const GameObject* v, FieldContext& context);
};

const TypeInfo* findType(const TypeRegistry& types, std::type_index type);

/// A reference to a component: written as the path of its object.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* label() { return "Component"; }
    static void read(const json& j, T*& out, FieldContext& context) {
        GameObject* object = nullptr;
        FieldCodec<GameObject*>::read(j, object, context);
        if (object == nullptr) {
            out = nullptr;
            return;
        }
        out = object->getComponent<T>();
        if (out == nullptr) {
            const TypeInfo* info = findType(context.types(), std::type_index(typeid(T)));
            throw ContentError("object " + j.get<std::string>() + " has no " +
                               (info != nullptr ? info->name : std::string("such")) + " component");
        }
    }
    static json write(const T* v, FieldContext& context) {
        return v == nullptr ? json(nullptr) : json(context.pathOf(&v->gameObject()));
    }
};

/// A reference to an asset: written as its name.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, std::remove_const_t<T>>>> {
    using A = std::remove_const_t<T>;
    static const char* label() { return "Asset"; }
    static void read(const json& j, T*& out, FieldContext& context) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            throw ContentError("expected an asset name, got " + j.dump());
        }
        out = context.assets().find<A>(j.get<std::string>());
        if (out == nullptr) {
            throw ContentError("unknown asset '" + j.get<std::string>() + "'");
        }
    }
    static json write(const T* v, FieldContext&) {
        return v == nullptr ? json(nullptr) : json(v->name());
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static const char* label() { return "array"; }
    static void read(const json& j, std::vector<E>& out, FieldContext& context) {
        if (!j.is_array()) {
            throw ContentError("expected a list, got " + j.dump());
        }
        std::vector<E> values(j.size());
        // A list of records looks its record type up once, at its first element.
        const RecordInfo* record = nullptr;
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (requires { FieldCodec<E>::recordInfo(context); }) {
                    if (record == nullptr) {
                        record = FieldCodec<E>::recordInfo(context);
                    }
                    FieldCodec<E>::readAs(*record, j[i], values[i], context);
                } else {
                    FieldCodec<E>::read(j[i], values[i], context);
                }
            } catch (const ContentError& e) {
                throw ContentError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(values);
    }
    static json write(const std::vector<E>& v, FieldContext& context) {
        json a = json::array();
        for (const auto& e : v) {
            a.push_back(FieldCodec<E>::write(e, context));
        }
        return a;
    }
};

const RecordInfo* findRecord(const TypeRegistry& types, std::type_index type);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

/// Class types without a codec of their own are read as registered records.
template <class R>
inline constexpr bool kIsRecordCandidate =
    std::is_class_v<R>&& std::is_default_constructible_v<R> && !IsVector<R>::value &&
    !std::is_same_v<R, std::string> && !std::is_same_v<R, Vec3> && !std::is_same_v<R, Color>;

/// Records registered with TypeRegistry::addRecord.
template <class R>
struct FieldCodec<R, std::enable_if_t<kIsRecordCandidate<R>>> {
    static const char* label() { return "record"; }
    static void read(const json& j, R& out, FieldContext& context) {
        readAs(*recordInfo(context), j, out, context);
    }
    static json write(const R& v, FieldContext& context);
    /// The registered record; throws ContentError when R is not registered.
    static const RecordInfo* recordInfo(FieldContext& context);
    static void readAs(const RecordInfo& info, const json& j, R& out, FieldContext& context);
};

// ---------------------------------------------------------------------------------------

class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T>
    class TypeBuilder {
      public:
        explicit TypeBuilder(TypeInfo& info) : info_(info) {}

        /// A field stored in a member; readable and writable.
        template <class V>
        TypeBuilder& field(std::string name, V T::*member) {
            info_.fields.push_back(makeField<V>(std::move(name), member, false));
            return *this;
        }
        /// A field the loader and scripts may read but not write.
        template <class V>
        TypeBuilder& readOnlyField(std::string name, V T::*member) {
            info_.fields.push_back(makeField<V>(std::move(name), member, true));
            return *this;
        }
        /// A field behind a getter and an optional setter.
        template <class V>
        TypeBuilder& property(std::string name, std::function<V(const T&)> getter,
                              std::function<void(T&, V)> setter = {}) {
            FieldInfo f;
            f.name = std::move(name);
            f.typeLabel = FieldCodec<V>::label();
            f.readOnly = !setter;
            f.get = [getter](const Component& c, FieldContext& ctx) {
                return FieldCodec<V>::write(getter(static_cast<const T&>(c)), ctx);
            };
            f.set = [setter, fieldName = f.name](Component& c, const json& j, FieldContext& ctx) {
                if (!setter) {
                    throw ContentError("field is read only");
                }
                V value{};
                FieldCodec<V>::read(j, value, ctx);
                setter(static_cast<T&>(c), value);
            };
            info_.fields.push_back(std::move(f));
            return *this;
        }

        /// The field added last accepts only numbers from `min` to `max`: a value with any
        /// other number is refused with a ContentError before the field changes.
        TypeBuilder& range(double min, double max) {
            if (info_.fields.empty()) {
                throw std::logic_error("range() names no field: add the field first");
            }
            FieldInfo& f = info_.fields.back();
            f.range = NumberRange{min, max};
            f.set = [set = std::move(f.set), r = *f.range](Component& c, const json& j,
                                                           FieldContext& ctx) {
                checkRange(j, r);
                set(c, j, ctx);
            };
            return *this;
        }

        TypeBuilder& op(std::string name, void (T::*fn)()) {
            return addOp(std::move(name), ArgKind::None,
                         [fn](T& t, const OpArgument&) { (t.*fn)(); });
        }
        TypeBuilder& op(std::string name, void (T::*fn)(int)) {
            return addOp(std::move(name), ArgKind::Int,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.i); });
        }
        TypeBuilder& op(std::string name, void (T::*fn)(float)) {
            return addOp(std::move(name), ArgKind::Float,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.f); });
        }
        TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
            return addOp(std::move(name), ArgKind::Bool,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.b); });
        }
        TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
            return addOp(std::move(name), ArgKind::String,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.s); });
        }
        TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
            return addOp(std::move(name), ArgKind::String,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.s); });
        }
        /// An operation written as a function of the component and its argument.
        TypeBuilder& op(std::string name, ArgKind kind,
                        std::function<void(T&, const OpArgument&)> fn) {
            return addOp(std::move(name), kind, std::move(fn));
        }
        TypeBuilder& op(std::string name, void (T::*fn)(GameObject*)) {
            return addOp(std::move(name), ArgKind::Object,
                         [fn](T& t, const OpArgument& a) { (t.*fn)(a.object); });
        }

      private:
        template <class V>
        static FieldInfo makeField(std::string name, V T::*member, bool readOnly) {
            FieldInfo f;
            f.name = std::move(name);
            f.typeLabel = FieldCodec<V>::label();
            f.readOnly = readOnly;
            f.get = [member](const Component& c, FieldContext& ctx) {
                return FieldCodec<V>::write(static_cast<const T&>(c).*member, ctx);
            };
            f.set = [member](Component& c, const json& j, FieldContext& ctx) {
                FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
            };
            return f;
        }
        TypeBuilder& addOp(std::string name, ArgKind kind,
                           std::function<void(T&, const OpArgument&)> fn) {
            info_.operations.push_back(
                {std::move(name), kind,
                 [fn](Component& c, const OpArgument& a) { fn(static_cast<T&>(c), a); }});
            return *this;
        }
        TypeInfo& info_;
    };

    template <class R>
    class RecordBuilder {
      public:
        explicit RecordBuilder(RecordInfo& info) : info_(info) {}
        template <class V>
        RecordBuilder& field(std::string name, V R::*member) {
            info_.fields.push_back({std::move(name),
                                    [member](void* r, const json& j, FieldContext& ctx) {
                                        FieldCodec<V>::read(j, static_cast<R*>(r)->*member, ctx);
                                    },
                                    [member](const void* r, FieldContext& ctx) {
                                        return FieldCodec<V>::write(
                                            static_cast<const R*>(r)->*member, ctx);
                                    }});
            return *this;
        }
        /// The field added last accepts only numbers from `min` to `max` (as
        /// TypeBuilder::range).
        RecordBuilder& range(double min, double max) {
            if (info_.fields.empty()) {
                throw std::logic_error("range() names no field: add the field first");
            }
            RecordInfo::Field& f = info_.fields.back();
            f.range = NumberRange{min, max};
            f.set = [set = std::move(f.set), r = *f.range](void* record, const json& j,
                                                           FieldContext& ctx) {
                checkRange(j, r);
                set(record, j, ctx);
            };
            return *this;
        }

      private:
        RecordInfo& info_;
    };

    /// Registers a component type under a name (its factory default-constructs it).
    /// Registering the same name again replaces the earlier registration.
    template <class T>
    TypeBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = insert(std::move(name), std::type_index(typeid(T)));
        info.overridesUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        if constexpr (std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        return TypeBuilder<T>(info);
    }

    template <class R>
    RecordBuilder<R> addRecord(std::string name) {
        auto& slot = records_[std::type_index(typeid(R))];
        slot = std::make_unique<RecordInfo>();
        slot->name = std::move(name);
        return RecordBuilder<R>(*slot);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const RecordInfo* record(std::type_index type) const;
    /// Every registered type name, sorted.
    std::vector<std::string> names() const;

    /// Registers a chooser that "buildOnly" names in content; the same name again replaces it.
    void addChildChooser(std::string name, ChildChooser chooser);
    /// The chooser of that name, or null.
    const ChildChooser* childChooser(std::string_view name) const;

    /// Registers where the catalogue of that name gains entries beyond its file; the same
    /// name again replaces it.
    void addCatalogueSource(std::string catalogue, CatalogueSource source);
    /// The source of that catalogue's further entries, or null.
    const CatalogueSource* catalogueSource(std::string_view catalogue) const;

  private:
    TypeInfo& insert(std::string name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::map<std::string, ChildChooser, std::less<>> choosers_;
    std::map<std::string, CatalogueSource, std::less<>> catalogueSources_;
};

template <class R>
const RecordInfo* FieldCodec<R, std::enable_if_t<kIsRecordCandidate<R>>>::recordInfo(
    FieldContext& context) {
    // Without EngineCodecs.h a Vec2 field would be read as a record and fail at load.
    static_assert(!std::is_same_v<R, Vec2>, "include platform/core/EngineCodecs.h");
    const RecordInfo* info = findRecord(context.types(), std::type_index(typeid(R)));
    if (info == nullptr) {
        throw ContentError("record type is not registered");
    }
    return info;
}

template <class R>
void FieldCodec<R, std::enable_if_t<kIsRecordCandidate<R>>>::readAs(const RecordInfo& info,
                                                                    const json& j, R& out,
                                                                    FieldContext& context) {
    if (!j.is_object()) {
        throw ContentError("expected an object for " + info.name + ", got " + j.dump());
    }
    R value{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto field =
            std::find_if(info.fields.begin(), info.fields.end(),
                         [&](const RecordInfo::Field& f) { return f.name == it.key(); });
        if (field == info.fields.end()) {
            throw ContentError("unknown field '" + it.key() + "' of " + info.name);
        }
        try {
            field->set(&value, it.value(), context);
        } catch (const ContentError& e) {
            throw ContentError(it.key() + ": " + e.what());
        }
    }
    out = std::move(value);
}

template <class R>
json FieldCodec<R, std::enable_if_t<kIsRecordCandidate<R>>>::write(const R& v,
                                                                   FieldContext& context) {
    const RecordInfo* info = findRecord(context.types(), std::type_index(typeid(R)));
    json o = json::object();
    if (info != nullptr) {
        for (const auto& f : info->fields) {
            o[f.name] = f.get(&v, context);
        }
    }
    return o;
}

}  // namespace platform
