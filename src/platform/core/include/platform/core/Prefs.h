#pragma once
// The persistent key-value preferences store the game keeps its progress in.
//
// Values are 32-bit integers or 32-bit floats under string keys. Every read passes the
// default that a missing key yields. A key holds one value of one type; writing a float
// under a key that holds an integer replaces it (the type of the last write wins), and a
// read of the other type yields the default, as a typed store customarily does.
//
// Two stores implement it: MemoryPrefs (tests, the headless game without --data-dir) and
// SqlitePrefs (the player's data directory). Both are used on the main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// One saved entry, as listed by Prefs::all().
struct PrefEntry {
    std::string key;
    std::variant<std::int32_t, float> value;
};

class Prefs {
  public:
    virtual ~Prefs() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue) const = 0;
    /// Writes at once; a write of the value (and type) already stored does nothing at all.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    /// Every saved entry, ordered by key.
    virtual std::vector<PrefEntry> all() const = 0;
    /// Empty while values set are kept as the store promises; otherwise a phrase saying why
    /// they will not outlive the run, for the player's screen. A store that is meant to live
    /// in memory has no problem.
    virtual std::string_view saveProblem() const { return {}; }
    /// A number that changes whenever a stored value changes, so a reader that asks for the
    /// same keys every frame may keep what it read while the number stays; 0 from a store
    /// that does not keep one, whose values must be read each time.
    virtual std::uint64_t changeStamp() const { return 0; }
};

}  // namespace platform
