/*
 * Turns a JSON value into text with one fixed layout, so equal values holding the same member
 * order give identical text. The recursive writer first renders a value on one line and keeps that
 * if it fits the width. Otherwise it opens the container, puts each member on its own line two
 * spaces deeper, and asks the same question of each. Floating-point numbers go through the
 * canonical number form at every depth.
 */
#include "editor/CanonicalJson.h"

#include <charconv>
#include <cmath>

namespace editor {
namespace {

std::string scalar(const Json& value) {
    if (value.is_number_float()) {
        return canonicalNumber(value.get<double>());
    }
    // Invalid UTF-8 in a string value becomes the replacement character here; the default handler
    // would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The value on one line, as the inline form writes it at every depth.
std::string inlineForm(const Json& value) {
    if (value.is_object()) {
        if (value.empty()) {
            return "{}";
        }
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ", ";
            first = false;
            out += Json(key).dump() + ": " + inlineForm(member);
        }
        return out + "}";
    }
    if (value.is_array()) {
        if (value.empty()) {
            return "[]";
        }
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i == 0 ? "" : ", ") + inlineForm(value[i]);
        }
        return out + "]";
    }
    return scalar(value);
}

// `prefix` is what stands before the value on its line ("\"key\": "); `indent` the line's
// indentation. The value fits when the line, with a closing comma, stays within the width.
void write(std::string& out, const Json& value, std::size_t indent, std::size_t prefix) {
    const std::string flat = inlineForm(value);
    const bool container = (value.is_object() || value.is_array()) && !value.empty();
    // Scalars and empty containers cannot be split, so they stay inline even when too wide. With
    // indent 4, prefix 5 and six bytes of flat text, the line counts as 4 + 5 + 6 + 1 = 16.
    if (!container || indent + prefix + flat.size() + 1 <= kCanonicalWidth) {
        out += flat;
        return;
    }
    const std::string inner(indent + 2, ' ');
    if (value.is_object()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            const std::string head = Json(key).dump() + ": ";
            out += inner + head;
            write(out, member, indent + 2, head.size());
        }
        out += "\n" + std::string(indent, ' ') + "}";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += i == 0 ? "" : ",\n";
        out += inner;
        write(out, value[i], indent + 2, 0);
    }
    out += "\n" + std::string(indent, ' ') + "]";
}

}  // namespace

std::string canonicalNumber(double value) {
    // Negative zero also equals 0.0, so it loses its sign; NaN and infinities have no JSON form.
    if (value == 0.0 || !std::isfinite(value)) {
        return "0";
    }
    char buffer[64];
    // Without a precision this gives the shortest text that reads back as the same double: 0.1
    // stays "0.1" and 2.0 becomes "2". It adds no terminator, so the result pointer marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string canonicalJson(const Json& value) {
    std::string out;
    write(out, value, 0, 0);
    return out;
}

}  // namespace editor
