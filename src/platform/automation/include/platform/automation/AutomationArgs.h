/*
 * Pulls one named argument out of a JSON request, checks its type and range, and throws
 * AutomationError with a sentence naming the argument when it does not fit. The readers test
 * presence through has(), apart from boolArg, which makes its own check; splitTarget builds on
 * stringArg. Nothing is kept between calls.
 */
#pragma once
// Reading a request's arguments, each with a sentence that says what is wrong.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/automation/AutomationSession.h"

namespace platform::automation {

using nlohmann::json;

inline bool has(const json& r, const char* key) {
    // The presence test runs first because indexing a const json with an absent key is undefined;
    // an explicit null counts as not given.
    return r.contains(key) && !r[key].is_null();
}

inline std::string stringArg(const json& r, const char* key) {
    if (!has(r, key)) {
        throw AutomationError(std::string("missing argument '") + key + "'");
    }
    if (!r[key].is_string() || r[key].get<std::string>().empty()) {
        throw AutomationError(std::string("argument '") + key + "' must be a non-empty string");
    }
    return r[key].get<std::string>();
}

inline double numberArg(const json& r, const char* key, double lo, double hi) {
    if (!has(r, key)) {
        throw AutomationError(std::string("missing argument '") + key + "'");
    }
    const json& v = r[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
        v.get<double>() > hi) {
        throw AutomationError(std::string("argument '") + key + "' must be a number from " +
                              std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v.get<double>();
}

inline double optionalNumber(const json& r, const char* key, double fallback, double lo,
                             double hi) {
    // The fallback is returned as it is, without the range check, for an absent or null argument.
    return has(r, key) ? numberArg(r, key, lo, hi) : fallback;
}

inline long long integerArg(const json& r, const char* key, long long lo, long long hi) {
    if (!has(r, key)) {
        throw AutomationError(std::string("missing argument '") + key + "'");
    }
    const json& v = r[key];
    // A number written as 3.0 is stored as floating point and refused here, even though its value
    // is whole.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
        throw AutomationError(std::string("argument '") + key + "' must be a whole number from " +
                              std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v.get<long long>();
}

inline bool boolArg(const json& r, const char* key) {
    if (!r.contains(key) || !r[key].is_boolean()) {
        throw AutomationError(std::string("argument '") + key + "' must be true or false");
    }
    return r[key].get<bool>();
}

/// Splits "Type.member"; both parts non-empty.
inline std::pair<std::string, std::string> splitTarget(const json& r, const char* key) {
    const std::string t = stringArg(r, key);
    // Splits at the first dot, so "A.b.c" gives "A" and "b.c", while ".b" and "A." are refused.
    const auto dot = t.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == t.size()) {
        throw AutomationError(std::string("argument '") + key +
                              "' must look like Type.name, got '" + t + "'");
    }
    return {t.substr(0, dot), t.substr(dot + 1)};
}

}  // namespace platform::automation
