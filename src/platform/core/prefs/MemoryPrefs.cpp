/*
 * Keeps typed preferences in memory and gives their current contents a stamp. Both setters go
 * through store, which takes a new stamp only when a key is added or its value really changes; the
 * typed getters and hasKey go through find. An unchanged stamp therefore means unchanged contents.
 */
#include "platform/core/MemoryPrefs.h"

#include <atomic>
#include <bit>
#include <utility>
#include <variant>

namespace platform {

// The type is compared first, so int 1 and float 1.0f differ and the std::get calls below cannot
// throw.
bool identical(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* fa = std::get_if<float>(&a)) {
        // Bitwise, so that a write of -0.0f over 0.0f (or of a NaN) is not mistaken for a
        // no-op, and a NaN rewritten unchanged is.
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return std::get<std::int32_t>(a) == std::get<std::int32_t>(b);
}

std::uint64_t MemoryPrefs::newStamp() noexcept {
    // Shared by every store, so that no two states of any stores share a stamp.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

MemoryPrefs::MemoryPrefs(MemoryPrefs&& other) noexcept
    : values_(std::move(other.values_)), stamp_(other.stamp_) {
    // A moved-from container has unspecified contents, so it is emptied explicitly. The stamp
    // moved along with the values, so the emptied store needs one of its own.
    other.values_.clear();
    other.stamp_ = newStamp();
}

MemoryPrefs& MemoryPrefs::operator=(MemoryPrefs&& other) noexcept {
    if (this != &other) {
        values_ = std::move(other.values_);
        stamp_ = other.stamp_;
        other.values_.clear();
        other.stamp_ = newStamp();
    }
    return *this;
}

std::int32_t MemoryPrefs::getInt(std::string_view key, std::int32_t defaultValue) const {
    const PrefValue* value = find(key);
    // A key stored as the other type reads as missing: after setFloat, getInt on that key returns
    // the default, though hasKey is true.
    const auto* stored = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

float MemoryPrefs::getFloat(std::string_view key, float defaultValue) const {
    const PrefValue* value = find(key);
    const auto* stored = value != nullptr ? std::get_if<float>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

void MemoryPrefs::setInt(std::string_view key, std::int32_t value) {
    store(key, PrefValue{value});
}

void MemoryPrefs::setFloat(std::string_view key, float value) {
    store(key, PrefValue{value});
}

bool MemoryPrefs::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<PrefEntry> MemoryPrefs::all() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        entries.push_back(PrefEntry{key, value});
    }
    return entries;
}

// Returns whether anything changed, which SqlitePrefs::set uses to skip needless writes. Setting a
// new key to 5 twice returns true, then false with the stamp kept; setting it to 5.0f then returns
// true and replaces the type too.
bool MemoryPrefs::store(std::string_view key, const PrefValue& value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        stamp_ = newStamp();
        return true;
    }
    if (identical(it->second, value)) {
        return false;
    }
    it->second = value;
    stamp_ = newStamp();
    return true;
}

const PrefValue* MemoryPrefs::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

}  // namespace platform
