// The fast path of content parsing: simdjson reads the text, and its tree is copied into
// the engine's JSON values. Whatever it cannot read as nlohmann's parser would is left to
// that parser (see ContentJson.h).

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/ContentJson.h"

namespace platform {

namespace {

// True when the text may write the integer "-0", which simdjson reads as the 0 that "0"
// is, while nlohmann's parser holds it signed. A "-0" inside a string counts too: that
// only sends the text the thorough way.
bool mayWriteNegativeZero(std::string_view text) {
    // memchr, not memmem: content has few minus signs, and the C library's search for one
    // byte is its quickest scan.
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (const void* found = std::memchr(at, '-', static_cast<std::size_t>(end - at))) {
        const char* const minus = static_cast<const char*>(found);
        at = minus + 1;
        if (at == end || *at != '0') {
            continue;
        }
        const char* const next = at + 1;
        const bool goesOn = next != end && ((*next >= '0' && *next <= '9') || *next == '.' ||
                                            *next == 'e' || *next == 'E');
        if (!goesOn) {
            return true;  // "-0" ends there: an integer
        }
    }
    return false;
}

// Copies a parsed element; false when the value is one nlohmann's parser would hold
// differently (see parseJsonFast). Notes in `zero` that an integer 0 was copied.
bool copyElement(const simdjson::dom::element& element, json& out, bool& zero) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::ARRAY: {
            // Bound to a name first: the range must outlive the loop.
            const simdjson::dom::array list = element.get_array().value_unsafe();
            out = json::array();
            json::array_t& values = out.get_ref<json::array_t&>();
            values.reserve(list.size());
            for (const simdjson::dom::element value : list) {
                if (!copyElement(value, values.emplace_back(), zero)) {
                    return false;
                }
            }
            return true;
        }
        case Type::OBJECT: {
            const simdjson::dom::object fields = element.get_object().value_unsafe();
            out = json::object();
            json::object_t& values = out.get_ref<json::object_t&>();
            for (const simdjson::dom::key_value_pair field : fields) {
                // A repeated key keeps its last value, as nlohmann's parser does.
                json& value = values[std::string(field.key)];
                value = json();
                if (!copyElement(field.value, value, zero)) {
                    return false;
                }
            }
            return true;
        }
        case Type::INT64: {
            // nlohmann's parser holds every integer written without a minus sign unsigned.
            const std::int64_t value = element.get_int64().value_unsafe();
            zero = zero || value == 0;
            out = value >= 0 ? json(static_cast<std::uint64_t>(value)) : json(value);
            return true;
        }
        case Type::UINT64:
            out = element.get_uint64().value_unsafe();
            return true;
        case Type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            // "-0" is an integer to nlohmann and "-0.0" a number with a fraction; from
            // here the two cannot be told apart.
            if (value == 0.0 && std::signbit(value)) {
                return false;
            }
            out = value;
            return true;
        }
        case Type::STRING:
            out = std::string(element.get_string().value_unsafe());
            return true;
        case Type::BOOL:
            out = element.get_bool().value_unsafe();
            return true;
        case Type::NULL_VALUE:
            out = nullptr;
            return true;
    }
    return false;
}

}  // namespace

std::optional<json> parseJsonFast(std::string_view text) {
    // One parser per thread (scenes load in the background too): it keeps its buffers,
    // sized for the largest text it has read, between files.
    thread_local simdjson::dom::parser parser;
    // Set once per thread: the buffers then grow with the texts, keeping this depth.
    thread_local const bool bounded = parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY,
                                                      kMaxContentNesting) == simdjson::SUCCESS;
    if (!bounded) {
        return std::nullopt;
    }
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    json out;
    bool zero = false;
    if (!copyElement(root, out, zero) || (zero && mayWriteNegativeZero(text))) {
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
