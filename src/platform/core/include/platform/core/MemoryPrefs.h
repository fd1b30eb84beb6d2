#pragma once
// A preferences store held in memory only; nothing survives the process.
//
// Used by tests, by the headless game when it is given no data directory, and as the cache
// that SqlitePrefs reads from. Lookups are by key, ordered, so all() needs no sorting.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Prefs.h"

namespace platform {

/// One stored value: a 32-bit integer or a 32-bit float, as in PrefEntry.
using PrefValue = decltype(PrefEntry::value);

/// True when both hold the same type and the same value, comparing floats by their bits:
/// 0.0f and -0.0f differ, and a NaN equals a NaN with the same bit pattern.
bool identical(const PrefValue& a, const PrefValue& b);

class MemoryPrefs final : public Prefs {
  public:
    MemoryPrefs() = default;
    MemoryPrefs(const MemoryPrefs&) = default;
    MemoryPrefs& operator=(const MemoryPrefs&) = default;
    /// The store moved from is left empty, under a stamp of its own.
    MemoryPrefs(MemoryPrefs&& other) noexcept;
    MemoryPrefs& operator=(MemoryPrefs&& other) noexcept;

    /// The integer under `key`, or `defaultValue` if the key is missing or holds a float.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override;
    /// The float under `key`, or `defaultValue` if the key is missing or holds an integer.
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<PrefEntry> all() const override;
    /// Unique among the stores of the process for each state of their values (a copy shares
    /// its original's until one of them changes).
    std::uint64_t changeStamp() const override { return stamp_; }

    /// Stores `value` under `key`, replacing any value of either type. Returns false, and
    /// changes nothing, when the key already holds an identical() value.
    bool store(std::string_view key, const PrefValue& value);

    /// The value under `key`, or null if it is missing. The pointer is valid until the next
    /// store() or set of that key.
    const PrefValue* find(std::string_view key) const;

    /// Number of keys stored.
    std::size_t size() const { return values_.size(); }

  private:
    // std::less<> lets string_view keys be looked up without building a std::string.
    std::map<std::string, PrefValue, std::less<>> values_;
    std::uint64_t stamp_ = newStamp();

    static std::uint64_t newStamp() noexcept;
};

}  // namespace platform
