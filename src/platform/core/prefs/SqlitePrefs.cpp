#include "platform/core/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <memory>
#include <system_error>
#include <utility>
#include <variant>

#include "OwnerOnlyDirectory.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// How long a set waits for another running copy of the game to release the database.
// Short, because sets run on the main thread.
constexpr int kBusyTimeoutMs = 500;

// Values of the `type` column.
constexpr std::int64_t kTypeInt = 0;
constexpr std::int64_t kTypeFloat = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    "  value INTEGER NOT NULL"
    ") WITHOUT ROWID;";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";

constexpr const char* kInMemoryNotice =
    "preferences are kept in memory for this run and will not be saved";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

std::string sqliteText(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + ", SQLite code " + std::to_string(rc);
}

// What an attempt to open the database found.
enum class Outcome {
    Ok,
    Unusable,     // its contents are not a database we can use: set it aside and start fresh
    Unavailable,  // it cannot be opened, read or written just now: leave it exactly as it is
};

// How an attempt opens the file.
enum class Access {
    ReadWrite,  // the store proper: creates the file and its table when they are missing
    ReadOnly,   // reads a file that cannot be written, changing nothing
    Immutable,  // as ReadOnly, for a file SQLite cannot lock (its folder is read-only)
};

// Failures that say something about the file's contents. Everything else is about access to
// it (permissions, another owner, a read-only folder, the lock, a full disk, the memory of
// the moment): the same file may open fine next run, so it must not be set aside.
Outcome classify(int rc) {
    if (rc == SQLITE_IOERR_SHORT_READ) {
        return Outcome::Unusable;  // the file ends before the database says it does
    }
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_CONSTRAINT:
        // A preferences file is a few kilobytes: running out of memory or past SQLite's
        // limits while reading one means a record claims an absurd size, not a full machine.
        case SQLITE_NOMEM:
        case SQLITE_TOOBIG:
            return Outcome::Unusable;
        default:
            return Outcome::Unavailable;
    }
}

// Another connection holds the file: reading it some other way would only wait again, or,
// ignoring the lock, read it half-written.
bool busy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

struct OpenResult {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    int code = SQLITE_OK;  // SQLite's code for the failure, when SQLite gave one
    Db db;
    Stmt upsert;
    MemoryPrefs entries;
    // One line for each entry left out of `entries`, logged if this result is kept.
    std::vector<std::string> skipped;
};

OpenResult failure(Outcome outcome, std::string reason, int code = SQLITE_OK) {
    OpenResult result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    result.code = code;
    return result;
}

OpenResult sqliteFailure(sqlite3* db, int rc) {
    return failure(classify(rc), sqliteText(db, rc), rc);
}

OpenResult success() {
    OpenResult result;
    result.outcome = Outcome::Ok;
    return result;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Runs a statement that yields one text value per row (a PRAGMA), collecting the rows.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that yields one integer (a PRAGMA, a count).
int queryInt(sqlite3* db, const char* sql, std::int64_t& value) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(stmt.get());
    value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why the current row is not an entry this store writes, or null when it is one. Column
// types are asked before any value, since reading a value may convert it.
const char* malformation(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        return "its key is not text";
    }
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        return "its type is not a number";
    }
    const std::int64_t type = sqlite3_column_int64(row, 1);
    if (type != kTypeInt && type != kTypeFloat) {
        return "its type is unknown";
    }
    switch (sqlite3_column_type(row, 2)) {
        case SQLITE_INTEGER:
            break;
        case SQLITE_FLOAT:
            return "its value is a real number where an integer belongs";
        case SQLITE_TEXT:
            return "its value is text";
        default:
            return "its value is not a number";
    }
    const std::int64_t value = sqlite3_column_int64(row, 2);
    if (type == kTypeInt && (value < INT32_MIN || value > INT32_MAX)) {
        return "its value does not fit in 32 bits";
    }
    if (type == kTypeFloat && (value < 0 || value > UINT32_MAX)) {
        return "its value is not the bit pattern of a 32-bit float";
    }
    return nullptr;
}

// Reads every row into `entries`. A row this store could not have written (an edited file)
// is left out with one line saying so, and the good rows are still read; the file is not
// changed, and the next set of that key replaces the row.
OpenResult loadEntries(sqlite3* db, const fs::path& path, MemoryPrefs& entries) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) {
        return sqliteFailure(db, rc);
    }
    std::vector<std::string> skipped;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = stmt.get();
        const char* problem = malformation(row);
        // Text first, then its length: the documented order that keeps the pointer valid.
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const std::string_view key(keyText != nullptr ? keyText : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        if (problem != nullptr) {
            skipped.push_back("Preferences file " + quoted(path) + ": skipped the entry '" +
                              std::string(key) + "' because " + problem +
                              "; its default is used until it is set again.");
            continue;
        }
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (sqlite3_column_int64(row, 1) == kTypeInt) {
            entries.store(key, PrefValue{static_cast<std::int32_t>(value)});
        } else {
            entries.store(key, PrefValue{std::bit_cast<float>(static_cast<std::uint32_t>(value))});
        }
    }
    if (rc != SQLITE_DONE) {
        return sqliteFailure(db, rc);
    }
    OpenResult result = success();
    result.skipped = std::move(skipped);
    return result;
}

// Bytes 18 and 19 of a database header are its write and read format versions: 1 for a
// rollback journal, 2 for a write-ahead log. Anything newer this SQLite will not write.
bool writeFormatTooNew(int fd) {
    std::array<unsigned char, 20> header{};
    if (::pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) {
        return false;
    }
    return header[18] > 2 || header[19] > 2;
}

// Creates the database file with owner-only permissions if it is missing, so that SQLite,
// which copies the database's mode onto its -wal and -shm files, creates those 0600 too,
// whatever the umask. Also reads whether its header names a newer format: here, before
// SQLite opens the file, because closing any descriptor of a file drops every POSIX lock
// the process holds on it, SQLite's included, and another process could then checkpoint
// and delete the write-ahead log this store still writes to.
OpenResult createFile(const fs::path& path, bool& newerFormat) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Whatever stops the open (permissions, another owner, a read-only folder or disk,
        // a directory in the way, a full disk) is about access, not contents.
        const int error = errno;
        return failure(Outcome::Unavailable,
                       (pathExists(path) ? "cannot open it for writing: " : "cannot create it: ") +
                           errnoText(error),
                       SQLITE_CANTOPEN);
    }
    // A file left by an older build with wider permissions is tightened; best effort.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        static_cast<void>(::fchmod(fd, S_IRUSR | S_IWUSR));
    }
    newerFormat = writeFormatTooNew(fd);
    ::close(fd);
    return success();
}

// WAL makes each commit a single append to the -wal file. Failing that (a filesystem
// without shared memory), the rollback journal with synchronous=FULL is just as durable.
void useWriteAheadLog(sqlite3* db, const fs::path& path) {
    std::vector<std::string> mode;
    const int rc = queryColumn(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK || mode.size() != 1 || mode.front() != "wal") {
        log::warning("Preferences file " + quoted(path) +
                     " cannot use write-ahead logging; saving with a rollback journal instead (" +
                     (rc != SQLITE_OK ? sqliteText(db, rc)
                                      : "journal mode " + (mode.empty() ? "none" : mode.front())) +
                     ")");
    }
}

// Checks that the open file is a sound preferences database of this game, or an empty file
// (`fresh`), which an empty store is then made in.
OpenResult checkContents(sqlite3* handle, bool& fresh) {
    // The full check, not quick_check: only it sees a row out of key order, which makes a
    // later save of that key add a second row instead of replacing it, so the value read
    // back is not the one saved. The table holds a few dozen rows; the check is instant.
    std::vector<std::string> check;
    if (const int rc = queryColumn(handle, "PRAGMA integrity_check", check); rc != SQLITE_OK) {
        return sqliteFailure(handle, rc);
    }
    if (check.size() != 1 || check.front() != "ok") {
        return failure(Outcome::Unusable,
                       "it fails the integrity check: " +
                           (check.empty() ? std::string("no answer") : check.front()));
    }

    std::int64_t version = 0;
    std::int64_t applicationId = 0;
    std::int64_t objects = 0;
    int rc = SQLITE_OK;
    if ((rc = queryInt(handle, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryInt(handle, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = queryInt(handle, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return sqliteFailure(handle, rc);
    }
    fresh = version == 0 && applicationId == 0 && objects == 0;
    if (fresh) {
        return success();
    }
    if (applicationId != SqlitePrefs::kApplicationId) {
        return failure(Outcome::Unusable, "it is not a Kerbside preferences database");
    }
    if (version != SqlitePrefs::kSchemaVersion) {
        return failure(Outcome::Unusable, "it has schema version " + std::to_string(version) +
                                              ", this game reads version " +
                                              std::to_string(SqlitePrefs::kSchemaVersion));
    }
    // Exactly our one table, as we create it: a changed constraint or an added trigger
    // would accept the file and then refuse every save.
    std::vector<std::string> schema;
    if ((rc = queryColumn(
             handle, "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_schema",
             schema)) != SQLITE_OK) {
        return sqliteFailure(handle, rc);
    }
    std::string expected = std::string("table prefs ") + kCreateTable;
    expected.pop_back();  // SQLite keeps the statement without its final ';'
    if (schema.size() != 1 || schema.front() != expected) {
        return failure(Outcome::Unusable, "its tables are not the ones this game makes");
    }
    return success();
}

// Makes the table and marks the file as ours in one transaction that takes the write lock
// before it looks again: of two processes starting a new store at once, the second waits
// for the first and then finds its table (`madeElsewhere`), instead of failing to make a
// second one.
OpenResult createSchema(sqlite3* handle, bool& madeElsewhere) {
    int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::int64_t objects = 0;
    if (rc == SQLITE_OK) {
        rc = queryInt(handle, "SELECT count(*) FROM sqlite_schema", objects);
    }
    if (rc == SQLITE_OK && objects != 0) {
        madeElsewhere = true;
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return success();
    }
    if (rc == SQLITE_OK) {
        // PRAGMA takes no bound parameters; these numbers are our own constants.
        const std::string createSchema =
            std::string(kCreateTable) +
            "PRAGMA application_id = " + std::to_string(SqlitePrefs::kApplicationId) + ";" +
            "PRAGMA user_version = " + std::to_string(SqlitePrefs::kSchemaVersion) + ";" +
            "COMMIT;";
        rc = sqlite3_exec(handle, createSchema.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        OpenResult result = sqliteFailure(handle, rc);
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        // Our own brand-new file failing is the disk's or directory's fault, not the
        // file's: nothing there to set aside.
        result.outcome = Outcome::Unavailable;
        return result;
    }
    return success();
}

// "file:" URI for SQLite with every byte that is not plainly safe in one percent-encoded.
std::string immutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

sqlite3* openConnection(const fs::path& path, Access access, int& rc) {
    sqlite3* raw = nullptr;
    switch (access) {
        case Access::ReadWrite:
            rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            break;
        case Access::ReadOnly:
            rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
            break;
        case Access::Immutable:
            rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    return raw;
}

// Opens and checks the database at `path` and reads its entries. Read-write, it creates an
// empty store if the file is new and keeps the connection; otherwise it changes nothing.
OpenResult attempt(const fs::path& path, Access access) {
    bool newerFormat = false;
    if (access == Access::ReadWrite) {
        if (OpenResult created = createFile(path, newerFormat); created.outcome != Outcome::Ok) {
            return created;
        }
    }
    int rc = SQLITE_OK;
    Db db(openConnection(path, access, rc));
    if (rc != SQLITE_OK) {
        return sqliteFailure(db.get(), rc);
    }
    sqlite3* handle = db.get();
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // Until the file has passed the checks below, closing must not checkpoint: a file
    // that is set aside keeps exactly the bytes it had.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    if (OpenResult checked = checkContents(handle, fresh); checked.outcome != Outcome::Ok) {
        return checked;
    }
    if (access == Access::ReadWrite) {
        // A header naming a newer write format opens read-only, which SQLite only says at
        // the first write: accepting it would refuse every save. Asked before the first
        // write, so an empty store in such a file is set aside too rather than taken for a
        // write that failed on a brand-new file.
        if (newerFormat) {
            return failure(Outcome::Unusable,
                           "SQLite can read it but not write it (a newer file format)");
        }
        if (sqlite3_db_readonly(handle, "main") == 1) {
            return failure(Outcome::Unavailable, "SQLite can open it only for reading");
        }
        bool madeElsewhere = false;
        if (fresh) {
            if (OpenResult made = createSchema(handle, madeElsewhere);
                made.outcome != Outcome::Ok) {
                return made;
            }
        }
        if (madeElsewhere) {
            if (OpenResult checked = checkContents(handle, fresh); checked.outcome != Outcome::Ok) {
                return checked;
            }
        }
    }

    MemoryPrefs entries;
    OpenResult result = loadEntries(handle, path, entries);
    if (result.outcome != Outcome::Ok || access != Access::ReadWrite) {
        result.entries = std::move(entries);
        return result;  // a read-only connection closes here, having changed nothing
    }
    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(handle, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    Stmt upsertStmt(upsert);
    if (rc != SQLITE_OK) {
        return sqliteFailure(handle, rc);  // the table is there, but not as we made it
    }
    // Only now that the file has proved to be ours may its header be changed.
    useWriteAheadLog(handle, path);
    if ((rc = sqlite3_exec(handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
        return sqliteFailure(handle, rc);
    }

    // Accepted: a normal close may checkpoint again, folding the WAL back into the file.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.db = std::move(db);
    result.upsert = std::move(upsertStmt);
    result.entries = std::move(entries);
    return result;
}

bool hasBytes(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// Reads a file the store cannot open for writing, changing nothing in it. Read-only first,
// which still honours other connections' locks; failing that (SQLite cannot make its
// shared-memory file in a read-only folder, or grow it on a full disk), as an immutable
// file, which takes no locks and ignores any write-ahead log or journal: only done when
// there is neither beside the file, so that what is read is all there is.
OpenResult readWithoutWriting(const fs::path& path, int writeFailure) {
    if (busy(writeFailure)) {
        return failure(Outcome::Unavailable, "", writeFailure);
    }
    OpenResult result = attempt(path, Access::ReadOnly);
    if (result.outcome != Outcome::Unavailable || busy(result.code) ||
        hasBytes(withSuffix(path, "-wal")) || pathExists(withSuffix(path, "-journal"))) {
        return result;
    }
    return attempt(path, Access::Immutable);
}

constexpr std::array<std::string_view, 2> kCompanionSuffixes = {"-wal", "-shm"};

// Renames the database, and its -wal and -shm files if present, to
// `<name>.corrupt-YYYYMMDD-HHMMSS[-N]`; returns the new name of the database, or empty
// with `error` set. A name already taken (by any of the three) is never reused.
fs::path setAside(const fs::path& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::array<char, 32> stamp{};
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local) == 0) {
        stamp = {'u', 'n', 'k', 'n', 'o', 'w', 'n'};
    }
    const fs::path base = withSuffix(path, std::string(".corrupt-") + stamp.data());
    fs::path target = base;
    const auto taken = [](const fs::path& candidate) {
        return pathExists(candidate) || pathExists(withSuffix(candidate, kCompanionSuffixes[0])) ||
               pathExists(withSuffix(candidate, kCompanionSuffixes[1]));
    };
    for (int counter = 2; taken(target); ++counter) {
        target = withSuffix(base, "-" + std::to_string(counter));
    }

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot rename it: " + ec.message();
        return {};
    }
    for (const std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(path, suffix);
        if (!pathExists(companion)) {
            continue;
        }
        fs::rename(companion, withSuffix(target, suffix), ec);
        if (ec) {
            // A stale WAL left beside a fresh database would be replayed into it.
            error = "moved it to " + quoted(target) + " but cannot move " + quoted(companion) +
                    ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

SqlitePrefs::SqlitePrefs(const std::filesystem::path& directory) : path_(directory / kFileName) {
    openDatabase(directory);
}

SqlitePrefs::~SqlitePrefs() {
    // A last try for values whose save failed: the disk may have room again.
    if (db_ != nullptr && !unsaved_.empty()) {
        retryUnsaved();
    }
    if (!unsaved_.empty()) {
        std::string keys;
        for (const std::string& key : unsaved_) {
            keys += (keys.empty() ? "'" : ", '") + key + "'";
        }
        log::error("Preferences set this run were never saved to " + quoted(path_) +
                   " and are lost: " + keys + ".");
    }
    close();
}

void SqlitePrefs::openDatabase(const std::filesystem::path& directory) {
    std::string error;
    if (!createOwnerOnlyDirectory(directory, error)) {
        problem_ = "the data folder " + quoted(directory) + " cannot be used (" + error + ")";
        log::error("Cannot create the preferences directory " + quoted(directory) + " (" + error +
                   "); " + kInMemoryNotice + ".");
        return;
    }

    OpenResult result = attempt(path_, Access::ReadWrite);
    if (result.outcome == Outcome::Unavailable && pathExists(path_)) {
        OpenResult readable = readWithoutWriting(path_, result.code);
        if (readable.outcome == Outcome::Ok) {
            keepReadOnly(result.reason, readable.entries, readable.skipped);
            return;
        }
        if (readable.outcome == Outcome::Unusable) {
            result = std::move(readable);  // damaged after all: set aside below
        }
    }
    if (result.outcome == Outcome::Unavailable) {
        const std::string untouched = pathExists(path_) ? "it was left untouched and " : "";
        problem_ = quoted(path_) + " cannot be opened (" + result.reason + ")";
        log::error("Preferences file " + quoted(path_) + " could not be opened (" + result.reason +
                   "); " + untouched + kInMemoryNotice + ".");
        return;
    }
    if (result.outcome == Outcome::Unusable) {
        const std::string problem = "Preferences file " + quoted(path_) +
                                    " is not a usable preferences database (" + result.reason + ")";
        const fs::path aside = setAside(path_, error);
        if (aside.empty()) {
            problem_ = quoted(path_) + " is damaged and cannot be moved aside (" + error + ")";
            log::error(problem + " and could not be set aside (" + error + "); " + kInMemoryNotice +
                       ".");
            return;
        }
        result = attempt(path_, Access::ReadWrite);
        if (result.outcome != Outcome::Ok) {
            problem_ = "a fresh " + quoted(path_) + " cannot be created (" + result.reason + ")";
            log::error(problem + "; moved it to " + quoted(aside) +
                       ", but a fresh file could not be created (" + result.reason + "); " +
                       kInMemoryNotice + ".");
            return;
        }
        log::error(problem + "; moved it to " + quoted(aside) + " and started fresh preferences.");
    }
    for (const std::string& line : result.skipped) {
        log::warning(line);
    }
    db_ = result.db.release();
    upsert_ = result.upsert.release();
    cache_ = std::move(result.entries);
}

void SqlitePrefs::keepReadOnly(const std::string& reason, MemoryPrefs& entries,
                               const std::vector<std::string>& skipped) {
    for (const std::string& line : skipped) {
        log::warning(line);
    }
    cache_ = std::move(entries);
    problem_ = quoted(path_) + " can be read but not written (" + reason + ")";
    log::error("Preferences file " + quoted(path_) + " cannot be opened for saving (" + reason +
               "); it was left untouched, its " + std::to_string(cache_.size()) +
               " saved values were read, and nothing set this run will be saved.");
}

void SqlitePrefs::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::int32_t SqlitePrefs::getInt(std::string_view key, std::int32_t defaultValue) const {
    return cache_.getInt(key, defaultValue);
}

float SqlitePrefs::getFloat(std::string_view key, float defaultValue) const {
    return cache_.getFloat(key, defaultValue);
}

void SqlitePrefs::setInt(std::string_view key, std::int32_t value) {
    set(key, PrefValue{value});
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
    set(key, PrefValue{value});
}

bool SqlitePrefs::hasKey(std::string_view key) const {
    return cache_.hasKey(key);
}

std::vector<PrefEntry> SqlitePrefs::all() const {
    return cache_.all();
}

void SqlitePrefs::set(std::string_view key, const PrefValue& value) {
    const bool changed = cache_.store(key, value);
    if (db_ == nullptr || (!changed && !unsaved_.contains(key))) {
        return;
    }
    if (save(key)) {
        retryUnsaved();
    }
}

bool SqlitePrefs::save(std::string_view key) {
    const PrefValue* value = cache_.find(key);
    if (value == nullptr) {
        return true;
    }
    ++writeCount_;
    int rc = SQLITE_TOOBIG;
    if (key.size() <= static_cast<std::size_t>(INT_MAX)) {
        // An empty string_view may have a null data(), which SQLite would bind as NULL.
        const char* text = key.data() != nullptr ? key.data() : "";
        const bool isInt = std::holds_alternative<std::int32_t>(*value);
        const std::int64_t stored =
            isInt ? std::int64_t{std::get<std::int32_t>(*value)}
                  : std::int64_t{std::bit_cast<std::uint32_t>(std::get<float>(*value))};
        sqlite3_bind_text(upsert_, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, isInt ? kTypeInt : kTypeFloat);
        sqlite3_bind_int64(upsert_, 3, stored);
        rc = sqlite3_step(upsert_);
    }
    const std::string message = rc == SQLITE_DONE ? std::string() : sqliteText(db_, rc);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);  // the key's bytes are not ours to keep pointing at

    if (rc == SQLITE_DONE) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
            unsaved_.erase(it);
        }
        if (unsaved_.empty()) {
            problem_.clear();
        }
        failureLogged_ = false;
        return true;
    }
    unsaved_.emplace(key);
    problem_ = quoted(path_) + " cannot be written (" + message + ")";
    if (!failureLogged_) {
        failureLogged_ = true;
        log::error("Could not save preference '" + std::string(key) + "' to " + quoted(path_) +
                   " (" + message +
                   "); the new value is used for this run and saving will be retried. Further "
                   "save failures are not logged until a save succeeds.");
    }
    return false;
}

void SqlitePrefs::retryUnsaved() {
    // Copied, because save() edits the set.
    const std::vector<std::string> pending(unsaved_.begin(), unsaved_.end());
    for (const std::string& key : pending) {
        if (!save(key)) {
            return;
        }
    }
}

}  // namespace platform
