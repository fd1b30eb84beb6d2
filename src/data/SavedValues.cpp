/*
 * Reads saved numbers with a range check, so callers get either a saved value within its limits or
 * the declared fallback. A refused value is logged but left in the store, so it is reported again
 * at the next read.
 */
#include "data/SavedValues.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

namespace {
std::string number(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so the string ends at result.ptr; 32 characters are
    // ample for the shortest form of a float.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
}  // namespace

float readSavedFloat(platform::Engine& engine, const SavedFloat& value) {
    const float saved = engine.prefs().getFloat(value.key, value.fallback);
    // NaN fails both comparisons and so also ends in the fallback.
    if (saved >= value.min && saved <= value.max) {
        return saved;
    }
    engine.debugLog("saved " + std::string(value.key) + " " + number(saved) + " is outside " +
                    number(value.min) + " to " + number(value.max) + "; using " +
                    number(value.fallback));
    return value.fallback;
}

int readSavedInt(platform::Engine& engine, const SavedInt& value) {
    const int saved = engine.prefs().getInt(value.key, value.fallback);
    if (saved >= value.min && saved <= value.max) {
        return saved;
    }
    engine.debugLog("saved " + std::string(value.key) + " " + std::to_string(saved) +
                    " is outside " + std::to_string(value.min) + " to " +
                    std::to_string(value.max) + "; using " + std::to_string(value.fallback));
    return value.fallback;
}
