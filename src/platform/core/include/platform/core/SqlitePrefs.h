#pragma once
// The player's preferences, saved in an SQLite database in the data directory.
//
// Construction opens (or creates) `<directory>/prefs.sqlite` and loads every entry into an
// in-memory cache; reads come from the cache only and never touch the disk.
//
// Durability: each set that changes a value is one autocommitted transaction on a database
// in WAL mode with synchronous=FULL, so when setInt()/setFloat() returns the value is in the
// WAL and fsync'ed: it survives the process being killed at any point after that, and a
// power loss too. The cost is one fsync per changed value, which is acceptable because the
// game saves on player actions, not every frame, and a set of the value already stored
// (same type, bitwise the same float) is answered from the cache with no disk I/O at all.
//
// Storage: one table `prefs(key TEXT PRIMARY KEY, type INTEGER, value INTEGER)`. Integers are
// stored as they are; floats as their IEEE-754 32-bit pattern, because a REAL column would
// turn -0.0f into 0.0f and a NaN into NULL. `PRAGMA user_version` holds the schema version
// and `PRAGMA application_id` marks the file as ours. Keys reach SQL only as bound
// parameters, so any bytes (quotes, semicolons, any Unicode) are stored verbatim.
//
// Privacy: the database is created by this class with open(O_CREAT, 0600) before SQLite
// opens it; SQLite gives its -wal and -shm files the mode of the database, so all three are
// readable and writable by the owner only. A missing directory is created with mode 0700,
// parents included; existing directories are left as they are.
//
// Recovery: a file whose contents are not a valid preferences database (not SQLite at all,
// truncated, failing `PRAGMA integrity_check`, another program's, another schema or version)
// is logged as one error naming the file and moved aside to
// `prefs.sqlite.corrupt-YYYYMMDD-HHMMSS` (local time; `-2`, `-3`... appended if that name
// is taken), with its -wal and -shm files moved alongside under the same name. It is never
// deleted or overwritten. A fresh store is then started in its place.
//
// Access problems are not damage: a file that cannot be opened or written for any other
// reason (no permission, another user's file, a read-only folder or disk, a full disk, a
// directory in its place, another program holding it locked) is left exactly where it is.
// What can be read of it is read, read-only (as an immutable file where SQLite cannot lock
// it, provided no write-ahead log or journal lies beside it), so the player keeps seeing
// their progress; one error is logged and the store keeps working in memory for the run.
//
// Malformed entries: a row this store could not have written (an integer beyond 32 bits, a
// real or text where an integer belongs, a key that is not text) is left out with one
// warning naming its key; the other rows are read. The file is not changed; the next set
// of that key replaces the row.
//
// Fallback: if no usable database can be had (the directory cannot be created or written,
// the file is locked, the disk is full), one error is logged and the object keeps working
// as an in-memory store for the rest of the run: isPersistent() is false and nothing is
// saved. The game never stops for want of a preferences file. saveProblem() says why, for
// the player's screen.
//
// Write errors: if saving a value fails (disk full, I/O error), an error is logged and the
// new value stays in the cache so the running game sees what it set. The key is remembered
// as unsaved: the next set of that key writes again even if the value is unchanged, and
// every later successful save retries the other unsaved keys too. After the first failure
// further failures are not logged again until a save succeeds, so a full disk cannot flood
// the log. saveProblem() names the failure until every key is saved again. At destruction
// unsaved keys are tried once more, and those still unsaved are named in one logged error.
// (A store running in memory said so when it opened; its sets are not named again.)
//
// Other processes: the store relies on SQLite's locking, and never opens and closes a
// descriptor of the database while SQLite has it open (closing any descriptor of a file
// drops the process's POSIX locks on it, SQLite's included). A new store's table is made in
// a transaction that holds the write lock while it looks, so two processes creating one at
// once both end up using the one table. Values are cached, so two processes writing the same
// key would each write back what they last read: one running game per data folder is
// ensured by DataDirectoryLock, which the game takes before it opens this store. For the
// same reason two stores on one folder in one process are not supported (the second one's
// opening would also drop the first one's locks).
//
// Used on the main thread only, like every Prefs.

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
    /// Never fails: problems are logged and handled as described above (set aside and start
    /// fresh, read what can be read, or run in memory). Throws only std::bad_alloc.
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
