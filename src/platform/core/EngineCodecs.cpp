/*
 * Turns JSON into two-component vectors and bindings, and back again. Reading is strict: a wrong
 * shape, an unknown key, an unregistered type or operation, or a target without the right
 * component ends in a ContentError. A binding is checked in stages that depend on each other: type
 * and operation come first because they settle what argument is allowed, and the target comes last
 * because it must carry the type already read. Writing makes no such checks.
 */
#include "platform/core/EngineCodecs.h"

#include "platform/core/ContentKeys.h"
#include "platform/core/GameObject.h"

namespace platform {

// Both numbers go into a local first, so if reading the second one throws, `out` still holds its
// old value and not half of the new one.
void FieldCodec<Vec2>::read(const json& j, Vec2& out, FieldContext& context) {
    if (!j.is_array() || j.size() != 2) {
        throw ContentError("expected [x, y], got " + j.dump());
    }
    Vec2 v;
    FieldCodec<float>::read(j[0], v.x, context);
    FieldCodec<float>::read(j[1], v.y, context);
    out = v;
}

json FieldCodec<Vec2>::write(Vec2 v, FieldContext& context) {
    return json::array(
        {FieldCodec<float>::write(v.x, context), FieldCodec<float>::write(v.y, context)});
}

namespace {

// A missing key and a value that is not a string end in the same error.
std::string requireString(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        throw ContentError(std::string("binding needs a string '") + key + "'");
    }
    return it->get<std::string>();
}

// Names are compared exactly. Components already destroyed but still in the list do not count, nor
// do those without type info.
bool hasComponentNamed(const GameObject& object, const std::string& typeName) {
    for (const auto& c : object.components()) {
        if (!c->destroyed() && c->typeInfo() != nullptr && c->typeInfo()->name == typeName) {
            return true;
        }
    }
    return false;
}

}  // namespace

void FieldCodec<Binding>::read(const json& j, Binding& out, FieldContext& context) {
    if (!j.is_object()) {
        throw ContentError("expected a binding {\"target\", \"type\", \"operation\"}, got " +
                           j.dump());
    }
    // Refusing unknown keys turns a misspelt optional "argument" into an error about that key;
    // otherwise it would pass as a missing argument.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != keys::kTarget && key != keys::kType && key != keys::kOperation &&
            key != keys::kArgument) {
            throw ContentError("unknown binding key '" + key + "'");
        }
    }

    Binding binding;
    binding.type = requireString(j, keys::kType);
    binding.operation = requireString(j, keys::kOperation);

    // The type and operation decide how the argument reads.
    ArgKind kind = ArgKind::None;
    // Operations on the object itself never reach the type registry: the one allowed, with its
    // bool argument, is settled here.
    const bool onObject = binding.type == keys::kGameObjectType;
    if (onObject) {
        if (binding.operation != keys::kSetActiveOperation) {
            throw ContentError("GameObject has no operation '" + binding.operation +
                               "' (only SetActive)");
        }
        kind = ArgKind::Bool;
    } else {
        const TypeInfo* type = context.types().find(binding.type);
        if (type == nullptr) {
            throw ContentError("unknown type '" + binding.type + "'");
        }
        const OperationInfo* op = type->operation(binding.operation);
        if (op == nullptr) {
            throw ContentError("type " + binding.type + " has no operation '" + binding.operation +
                               "'");
        }
        kind = op->arg;
    }

    const std::string opName = binding.type + "." + binding.operation;
    const auto arg = j.find(keys::kArgument);
    // An explicit null counts as no argument, so it passes for an operation that takes none and
    // fails for one that needs a value.
    const bool hasArg = arg != j.end() && !arg->is_null();
    if (kind == ArgKind::None && hasArg) {
        throw ContentError(opName + " takes no argument, got " + arg->dump());
    }
    if (kind != ArgKind::None && !hasArg) {
        throw ContentError(opName + " needs an argument of type " + argKindName(kind));
    }
    try {
        binding.argument = OpArgument::fromJson(kind, hasArg ? *arg : json(nullptr), context);
    } catch (const ContentError& e) {
        throw ContentError(std::string("argument of ") + opName + ": " + e.what());
    }

    const auto target = j.find(keys::kTarget);
    if (target == j.end() || target->is_null()) {
        throw ContentError("binding " + opName + " needs a target");
    }
    try {
        FieldCodec<GameObject*>::read(*target, binding.target, context);
    } catch (const ContentError& e) {
        throw ContentError(std::string("target: ") + e.what());
    }
    // The component check below dereferences the target, so a null pointer has to stop here.
    if (binding.target == nullptr) {
        throw ContentError("target: no object at " + target->dump());
    }
    if (!onObject && !hasComponentNamed(*binding.target, binding.type)) {
        throw ContentError("target " + context.pathOf(binding.target) + " has no " + binding.type +
                           " component");
    }
    out = std::move(binding);
}

// The argument key is left out when the kind is None, matching read, which refuses a non-null
// argument for such an operation.
json FieldCodec<Binding>::write(const Binding& v, FieldContext& context) {
    json o = json::object();
    o[keys::kTarget] = v.target == nullptr ? json(nullptr) : json(context.pathOf(v.target));
    o[keys::kType] = v.type;
    o[keys::kOperation] = v.operation;
    if (v.argument.kind != ArgKind::None) {
        o[keys::kArgument] = v.argument.toJson(context);
    }
    return o;
}

}  // namespace platform
