#pragma once
// Field codecs for the engine's own value types, beyond the basic ones of TypeRegistry.h:
//
//   Vec2      [x, y]
//   enums     a name from the enum's EnumNames table: "dynamic", "radial", ...
//   Binding   {"target": "/Path/To/Object", "type": "GameManager",
//              "operation": "StartGame", "argument": <value, only when the operation
//              takes one>}
//
// Include this header (not only TypeRegistry.h) wherever a field of these types is
// registered: without it a Vec2 or a Binding would be taken for a record type.

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

namespace platform {

template <>
struct FieldCodec<Vec2> {
    static const char* label() { return "Vector2"; }
    static void read(const json& j, Vec2& out, FieldContext& context);
    static json write(Vec2 v, FieldContext& context);
};

/// One value of an enum and its name in content files.
template <class E>
struct EnumName {
    E value;
    const char* name;
};

/// The names of an enum's values. Give each enum its own table next to the registration
/// that needs it:
///
///     template <> struct EnumNames<BodyType> {
///         static constexpr const char* label = "BodyType";
///         static constexpr std::array<EnumName<BodyType>, 3> values{{
///             {BodyType::Static, "static"}, ...}};
///     };
template <class E>
struct EnumNames;

/// An enum field, written as the name of its value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* label() { return EnumNames<E>::label; }
    static void read(const json& j, E& out, FieldContext&) {
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            for (const auto& entry : EnumNames<E>::values) {
                if (text == entry.name) {
                    out = entry.value;
                    return;
                }
            }
        }
        std::string choices;
        for (const auto& entry : EnumNames<E>::values) {
            choices += (choices.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
        }
        throw ContentError("expected one of " + choices + ", got " + j.dump());
    }
    static json write(E v, FieldContext&) {
        for (const auto& entry : EnumNames<E>::values) {
            if (entry.value == v) {
                return entry.name;
            }
        }
        return nullptr;
    }
};

// FieldCodec<Binding> is declared in Ui.h, next to Binding, so no file can miss it.

}  // namespace platform
