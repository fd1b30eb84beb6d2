#pragma once
// The editor's one way of writing JSON, so a level opened and saved unchanged comes out
// byte for byte as it went in: keys in the order they are held, two-space indentation, a
// value on one line when it fits within kCanonicalWidth columns and broken over lines
// (one element or member a line) when it does not, numbers in the fewest digits that
// read back the same value. Text already in this form is written back unchanged.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace editor {

using Json = nlohmann::ordered_json;

inline constexpr std::size_t kCanonicalWidth = 100;

/// `value` in the canonical form, without a final line break.
std::string canonicalJson(const Json& value);

/// A number as the canonical form writes it: the shortest text that reads back the same
/// double ("13", "0.15", "-4.739"); -0 is written "0".
std::string canonicalNumber(double value);

}  // namespace editor
