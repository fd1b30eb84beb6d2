#pragma once
// The player's preferences, saved in an SQLite database in the data directory.
//
// Reads come from an in-memory cache; each set that changes a value is saved and synced
// before it returns, and a set of the stored value does no disk I/O. It never stops the
// game: a damaged file is moved aside and a fresh one started; a file it may not open or
// write is left where it is, read as far as it can be, and the store runs in memory
// (isPersistent() false, saveProblem() says why); a failed save keeps the value and
// retries. One running game per data folder (DataDirectoryLock). Used on the main thread
// only, like every Prefs. docs/preferences.md has the storage, durability, privacy,
// recovery and locking rules.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MemoryPrefs.h"
#include "platform/core/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePrefs final : public Prefs {
  public:
    /// Name of the database file inside the data directory.
    static constexpr std::string_view kFileName = "prefs.sqlite";
    /// Stored in `PRAGMA user_version`; bump with every change to the table layout.
    static constexpr std::int32_t kSchemaVersion = 1;
    /// Stored in `PRAGMA application_id` ("KRBS"), telling our file from other databases.
    static constexpr std::int32_t kApplicationId = 0x4B524253;

    /// Opens the store in `directory`, creating the directory and the database as needed.
    /// Never fails: problems are logged and handled as docs/preferences.md says (set aside
    /// and start fresh, read what can be read, or run in memory). Throws only std::bad_alloc.
    explicit SqlitePrefs(const std::filesystem::path& directory);
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<PrefEntry> all() const override;

    /// False when the store fell back to memory and nothing will be saved this run.
    bool isPersistent() const { return db_ != nullptr; }

    /// Empty while every value set is saved; otherwise why not, naming the file.
    std::string_view saveProblem() const override { return problem_; }
    std::uint64_t changeStamp() const override { return cache_.changeStamp(); }

    /// The database file this store saves to (even when it fell back to memory).
    const std::filesystem::path& filePath() const { return path_; }

    /// Number of write statements sent to the database since it was opened, failed ones
    /// included. Stays put across a set that changes nothing, which is how tests tell that
    /// such a set did no disk I/O. Always 0 for a store running in memory.
    std::uint64_t writeCount() const { return writeCount_; }

  private:
    void set(std::string_view key, const PrefValue& value);
    // Writes the cached value of `key`; true on success. Logs the first failure of a run.
    bool save(std::string_view key);
    void retryUnsaved();
    void openDatabase(const std::filesystem::path& directory);
    // Runs in memory on the values read from a file that cannot be written.
    void keepReadOnly(const std::string& reason, MemoryPrefs& entries,
                      const std::vector<std::string>& skipped);
    void close();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    MemoryPrefs cache_;
    // Keys whose latest value failed to save; std::less<> for string_view lookups.
    std::set<std::string, std::less<>> unsaved_;
    std::string problem_;
    std::uint64_t writeCount_ = 0;
    bool failureLogged_ = false;
};

}  // namespace platform
