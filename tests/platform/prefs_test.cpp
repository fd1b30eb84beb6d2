// Preferences stores: the shared Prefs contract over both stores, then what only the SQLite
// store promises (persistence, no I/O on unchanged writes, privacy, recovery, durability),
// then the data directory lookup.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataDirectory.h"
#include "platform/core/DataDirectoryLock.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Prefs.h"
#include "platform/core/SqlitePrefs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// ---------------------------------------------------------------------------------------
// Helpers

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
  public:
    // The process number plus a random number keeps names apart when several test runs share the
    // temp directory. create_directories is the throwing overload, so a failure ends the test here
    // and not later in some confusing place.
    TempDir() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("kerbside-prefs-test-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overloads matter in this destructor: a throw from here would end the
        // whole test program.
        std::error_code ec;
        // A test may have left a read-only directory behind; make it removable first.
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The iterator yields a directory before it descends into it, and the descent happens
            // in increment(). Adding the owner's rights here is therefore early enough for a
            // directory of mode 0500 or 0000 to be listed and emptied.
            if (it->is_directory(ec)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::remove_all(path_, ec);
    }
    // Two copies would hold the same path, and the first to be destroyed would delete the
    // directory under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Captures every log message for the lifetime of the object.
class LogCapture {
  public:
    // Copies the matching texts in the order they arrived. Because the result is a copy, a test
    // can keep it and still call clear() or log more.
    std::vector<std::string> at(log::Level level) const {
        std::vector<std::string> found;
        for (const auto& [messageLevel, text] : messages_) {
            if (messageLevel == level) {
                found.push_back(text);
            }
        }
        return found;
    }
    std::vector<std::string> errors() const { return at(log::Level::Error); }
    std::size_t size() const { return messages_.size(); }
    // Every message, for failure output.
    std::string dump() const {
        std::string text;
        for (const auto& message : messages_) {
            text += "\n  " + message.second;
        }
        return text;
    }
    void clear() { messages_.clear(); }

  private:
    std::vector<std::pair<log::Level, std::string>> messages_;
    // Declared after messages_, so it is built later and destroyed earlier: the callback captures
    // `this` and must not run while the vector does not exist. The text is copied because the view
    // need not outlive the call.
    log::ScopedSink sink_{[this](log::Level level, std::string_view message) {
        messages_.emplace_back(level, std::string(message));
    }};
};

// A file that cannot be opened yields an empty string, not an error, so a test that depends on
// real contents must check for emptiness itself.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ASSERT_TRUE needs a void function and returns from this helper alone. The calling test is marked
// as failed but carries on with its next line.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Picks the setter from the alternative the value holds, so table-driven tests can mix both types
// in one column.
void set(Prefs& prefs, std::string_view key, const PrefValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        prefs.setInt(key, *number);
    } else {
        prefs.setFloat(key, std::get<float>(value));
    }
}

// What `prefs` holds under `key`, told apart by type using defaults no test stores.
std::optional<PrefValue> lookup(const Prefs& prefs, std::string_view key) {
    // hasKey() first separates a missing key from a stored one. Then each getter is tried with an
    // unlikely default: since a getter returns its default for an entry of the other type, getting
    // the default back means "not this type". A stored value equal to a default would come out as
    // nullopt, so tests must not store -987654321 or this NaN pattern.
    constexpr std::int32_t kNoInt = -987654321;
    const float noFloat = std::bit_cast<float>(0x7FBADBADu);  // a signalling NaN
    if (!prefs.hasKey(key)) {
        return std::nullopt;
    }
    if (const std::int32_t number = prefs.getInt(key, kNoInt); number != kNoInt) {
        return PrefValue{number};
    }
    const float real = prefs.getFloat(key, noFloat);
    // Bits are compared because a NaN is unequal to itself: with a plain != the default would look
    // like a stored value.
    if (std::bit_cast<std::uint32_t>(real) != std::bit_cast<std::uint32_t>(noFloat)) {
        return PrefValue{real};
    }
    return std::nullopt;
}

// Floats are printed as their bit pattern, so values that print alike in decimal stay distinct in
// failure output: 0.0f gives 00000000 and -0.0f gives 80000000.
std::string describe(const PrefValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return "int " + std::to_string(*number);
    }
    // Needs room for eight hex digits and the terminator.
    char bits[16];
    std::snprintf(bits, sizeof bits, "%08X", std::bit_cast<std::uint32_t>(std::get<float>(value)));
    return "float 0x"s + bits;
}

void expectSameEntries(const std::vector<PrefEntry>& actual,
                       const std::vector<PrefEntry>& expected) {
    // The size check has to be an ASSERT: it stops the loop below from indexing past the end of
    // the shorter list. Entries are compared by position, so order is part of what is checked.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key);
        // identical() is used and not ==, which would reject equal NaNs and accept 0.0f for -0.0f.
        EXPECT_TRUE(identical(actual[i].value, expected[i].value))
            << "key '" << expected[i].key << "': " << describe(actual[i].value) << " vs "
            << describe(expected[i].value);
    }
}

struct FloatCase {
    // Doubles as the preference key in the tests, so the names in the table must be distinct or
    // one case would overwrite another.
    const char* name;
    float value;
};

// Values a float store is likely to get wrong if it goes through text or a double column.
const std::vector<FloatCase>& exactFloats() {
    // Built on the first call and then shared, so callers can hold references to its elements and
    // call this function repeatedly in a loop.
    static const std::vector<FloatCase> cases = {
        {"one tenth", 0.1f},
        {"one third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"positive zero", 0.0f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"largest denormal", std::bit_cast<float>(0x007FFFFFu)},
        {"smallest normal", std::numeric_limits<float>::min()},
        {"largest", std::numeric_limits<float>::max()},
        {"most negative", std::numeric_limits<float>::lowest()},
        {"above 2^24", 16777216.0f * 3.0f + 2.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"quiet NaN with payload", std::bit_cast<float>(0x7FC12345u)},
        {"negative NaN", std::bit_cast<float>(0xFFC00001u)},
    };
    return cases;
}

const std::vector<std::int32_t>& exactInts() {
    // The two limits catch a store that narrows or shifts the value. None of these equals the
    // defaults the tests pass to getInt(), such as 12345, so a lost entry cannot pass for a stored
    // one.
    static const std::vector<std::int32_t> cases = {0,
                                                    1,
                                                    -1,
                                                    42,
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()};
    return cases;
}

// Keys that would break SQL built by pasting strings, or a store that is not byte-exact.
const std::vector<std::string>& trickyKeys() {
    // The keys must differ from one another, since the tests give each its own value. The `s`
    // suffix on the key with a NUL keeps all 12 bytes; as a plain literal it would end after
    // "embedded", and a store that cuts keys at the NUL would go unnoticed.
    static const std::vector<std::string> keys = {
        "plain",
        "",
        "it's",
        "say \"hi\"",
        "semi;colon",
        "x'); DROP TABLE prefs; --",
        "?1",
        "spaces and\ttabs\nand newlines",
        "ünïcødé 駐車 🚗",
        "embedded\0nul"s,
        std::string(300, 'k'),
    };
    return keys;
}

// ---------------------------------------------------------------------------------------
// The Prefs contract, over both stores

struct MemoryStore {
    // The directory is accepted and ignored so that the fixture can call Store::open(path) for
    // either store.
    static std::unique_ptr<Prefs> open(const fs::path&) { return std::make_unique<MemoryPrefs>(); }
};

// Opens the store on disk in the fixture's own directory, so a run of the contract tests starts
// from an empty store.
struct SqliteStore {
    static std::unique_ptr<Prefs> open(const fs::path& directory) {
        return std::make_unique<SqlitePrefs>(directory);
    }
};

// Instantiated once per store type. Whatever is tested through it is a promise of the Prefs
// interface; behaviour of one store belongs in that store's own tests.
template <typename Store>
class PrefsContractTest : public ::testing::Test {
  protected:
    // Runs after the test body but before the members are destroyed, so it covers opening and use
    // of the store, not messages logged while the store closes.
    void TearDown() override {
        EXPECT_EQ(log_.size(), 0u) << "a healthy store logs nothing:" << log_.dump();
    }

    TempDir dir_;
    LogCapture log_;
    // Has to stay the last member. It is initialised from dir_, and log_ is already listening by
    // then, so messages from opening count too. Destruction runs the other way: the store closes
    // before its directory is removed.
    std::unique_ptr<Prefs> prefs_ = Store::open(dir_.path());
};

struct StoreNames {
    // GoogleTest calls this with the type's index to build the readable part of the test name. Any
    // type other than MemoryStore is called "Sqlite", so a third store needs a branch of its own.
    template <typename Store>
    static std::string GetName(int) {
        return std::is_same_v<Store, MemoryStore> ? "Memory" : "Sqlite";
    }
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
// Must come before the first TYPED_TEST of the suite; each of those is then run once for each type
// in StoreKinds.
TYPED_TEST_SUITE(PrefsContractTest, StoreKinds, StoreNames);

TYPED_TEST(PrefsContractTest, IntegersRoundTrip) {
    // `this->` is required: the fixture is a dependent base class here, so a bare prefs_ would not
    // be found.
    Prefs& prefs = *this->prefs_;
    // All values are written before the first is read back, so a key that disturbs another key's
    // entry shows up in the second loop.
    for (std::size_t i = 0; i < exactInts().size(); ++i) {
        prefs.setInt("int." + std::to_string(i), exactInts()[i]);
    }
    for (std::size_t i = 0; i < exactInts().size(); ++i) {
        const std::string key = "int." + std::to_string(i);
        EXPECT_TRUE(prefs.hasKey(key));
        EXPECT_EQ(prefs.getInt(key, 12345), exactInts()[i]) << key;
    }
}

TYPED_TEST(PrefsContractTest, FloatsRoundTripBitExactly) {
    Prefs& prefs = *this->prefs_;
    for (const FloatCase& c : exactFloats()) {
        prefs.setFloat(c.name, c.value);
    }
    for (const FloatCase& c : exactFloats()) {
        // Compared as bits because float equality would fail for the NaN cases and would not tell
        // the two zeros apart. The default 12.5f is not in the table, so a missing entry fails
        // too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.getFloat(c.name, 12.5f)),
                  std::bit_cast<std::uint32_t>(c.value))
            << c.name;
    }
}

TYPED_TEST(PrefsContractTest, MissingKeyOrOtherTypeYieldsTheDefault) {
    Prefs& prefs = *this->prefs_;
    prefs.setInt("lives", 3);
    prefs.setFloat("volume", 0.75f);

    EXPECT_FALSE(prefs.hasKey("missing"));
    // The defaults in this test differ from both stored values and from what a conversion would
    // give: reading "lives" as a float with conversion would return 3.0, not 9.5.
    EXPECT_EQ(prefs.getInt("missing", -8), -8);
    EXPECT_EQ(prefs.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getFloat("lives", 9.5f), 9.5f) << "an integer is not read as a float";
    EXPECT_EQ(prefs.getInt("volume", -4), -4) << "a float is not read as an integer";
    EXPECT_FALSE(prefs.hasKey("Lives")) << "keys are case-sensitive";
}

TYPED_TEST(PrefsContractTest, OverwriteReplacesValueAndType) {
    Prefs& prefs = *this->prefs_;
    prefs.setInt("best.level1", 90);
    prefs.setInt("best.level1", 75);
    EXPECT_EQ(prefs.getInt("best.level1", 0), 75);

    // A key has one entry whatever its type, so storing a float removes the integer. That is why
    // getInt() falls back to its default two lines below.
    prefs.setFloat("best.level1", 61.25f);
    EXPECT_EQ(prefs.getFloat("best.level1", 0.0f), 61.25f);
    EXPECT_EQ(prefs.getInt("best.level1", -1), -1);

    prefs.setInt("best.level1", 60);
    // Listing the whole store shows that the two type changes left a single entry and no leftover
    // of the float.
    expectSameEntries(prefs.all(), {{"best.level1", std::int32_t{60}}});
}

TYPED_TEST(PrefsContractTest, AllListsEveryEntryOrderedByKey) {
    Prefs& prefs = *this->prefs_;
    EXPECT_TRUE(prefs.all().empty());
    // Written out of order on purpose, so that a store returning insertion order fails.
    prefs.setFloat("volume.music", 0.5f);
    prefs.setInt("controls.invert", 1);
    prefs.setInt("Z.upper", 2);
    prefs.setFloat("volume.effects", 0.25f);

    // The order is by byte value: 'Z' (0x5A) comes before 'c' (0x63). A case-insensitive sort
    // would put "Z.upper" last.
    expectSameEntries(prefs.all(), {{"Z.upper", std::int32_t{2}},
                                    {"controls.invert", std::int32_t{1}},
                                    {"volume.effects", 0.25f},
                                    {"volume.music", 0.5f}});
}

TYPED_TEST(PrefsContractTest, KeysAreStoredVerbatim) {
    Prefs& prefs = *this->prefs_;
    const auto& keys = trickyKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Values start at 100, so each key has its own number and none equals the default -1. Two
        // keys folded into one would make the earlier one read back the later one's value.
        prefs.setInt(keys[i], static_cast<std::int32_t>(i) + 100);
    }
    // std::map orders std::string keys by unsigned bytes, so walking it gives the order all() has
    // to return: the empty key first, and the key starting with a non-ASCII letter after the ASCII
    // ones.
    std::map<std::string, std::int32_t> expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        expected[keys[i]] = static_cast<std::int32_t>(i) + 100;
        EXPECT_EQ(prefs.getInt(keys[i], -1), static_cast<std::int32_t>(i) + 100) << keys[i];
    }
    std::vector<PrefEntry> expectedEntries;
    for (const auto& [key, value] : expected) {
        expectedEntries.push_back({key, value});
    }
    expectSameEntries(prefs.all(), expectedEntries);
}

// Readers keep what they read while the change stamp stays: it must move on every write
// that changes a value, and never come back to a state already seen.
TEST(MemoryPrefsTest, ChangeStampMovesOnEveryChangeAndOnlyThen) {
    MemoryPrefs prefs;
    // Holds the last stamp seen. The lambda below moves it forward, so it must be called once
    // after each step for the next answer to cover just that step.
    std::uint64_t stamp = prefs.changeStamp();
    EXPECT_NE(stamp, 0u) << "0 would mean the store keeps no stamp";
    // Returns whether the stamp differs from the one at the previous call, and remembers the new
    // one.
    const auto moved = [&] {
        const std::uint64_t now = prefs.changeStamp();
        const bool changed = now != stamp;
        stamp = now;
        return changed;
    };
    prefs.setInt("a", 1);
    EXPECT_TRUE(moved()) << "a new key";
    prefs.setInt("a", 1);
    EXPECT_FALSE(moved()) << "the value it holds";
    prefs.setInt("a", 2);
    EXPECT_TRUE(moved()) << "a new value";
    prefs.setFloat("a", 2.0f);
    EXPECT_TRUE(moved()) << "the other type";
    // store() reports whether it changed anything. The entry already holds the float 2.0, so it
    // returns false and the stamp has to stay.
    EXPECT_FALSE(prefs.store("a", PrefValue{2.0f}));
    EXPECT_FALSE(moved()) << "an identical store()";

    // Sharing a stamp is right here because equal stamps mean equal contents, and a reader may
    // keep what it read from either object.
    MemoryPrefs copy = prefs;
    EXPECT_EQ(copy.changeStamp(), prefs.changeStamp()) << "a copy holds the same values";
    copy.setInt("b", 1);
    EXPECT_NE(copy.changeStamp(), prefs.changeStamp()) << "until one of them changes";
    // Both temporaries are alive until the end of the statement. The check rules out a counter
    // that begins at the same number in each object: a reader moving from one store to another
    // would take the contents as unchanged.
    EXPECT_NE(MemoryPrefs().changeStamp(), MemoryPrefs().changeStamp())
        << "two fresh stores are told apart";

    MemoryPrefs taken = std::move(prefs);
    // `stamp` is still the value from the last moved() call, because nothing has changed prefs
    // since then.
    EXPECT_EQ(taken.changeStamp(), stamp) << "the values moved with their stamp";
    // Reading a moved-from object is intended here. MemoryPrefs promises that it is empty
    // afterwards and has another stamp; with the old stamp, a reader would go on using values that
    // are no longer there.
    EXPECT_NE(prefs.changeStamp(), stamp) << "the emptied store has a stamp of its own";
    EXPECT_EQ(prefs.size(), 0u);
}

TEST(IdenticalTest, ComparesTypeAndBits) {
    // The two NaNs in the table differ only in their low payload bits (...01 and ...02), so they
    // are told apart only if the bits are compared.
    const float nan = std::bit_cast<float>(0x7FC00001u);
    const struct {
        const char* name;
        PrefValue a;
        PrefValue b;
        bool same;
    } cases[] = {
        {"equal ints", std::int32_t{7}, std::int32_t{7}, true},
        {"different ints", std::int32_t{7}, std::int32_t{8}, false},
        {"equal floats", 0.5f, 0.5f, true},
        {"zero and negative zero", 0.0f, -0.0f, false},
        {"same NaN", nan, nan, true},
        {"different NaNs", nan, std::bit_cast<float>(0x7FC00002u), false},
        {"int and float of equal value", std::int32_t{1}, 1.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(identical(c.a, c.b), c.same) << c.name;
        // The comparison must be symmetric; swapping the arguments catches one that looks at the
        // type of one side only.
        EXPECT_EQ(identical(c.b, c.a), c.same) << c.name << " (swapped)";
    }
}

// ---------------------------------------------------------------------------------------
// SqlitePrefs

class SqlitePrefsTest : public ::testing::Test {
  protected:
    // The fixture holds no store, because many tests prepare the file first or open it several
    // times. A test that wants to see what reached the disk has to destroy the earlier store
    // before it calls this again.
    std::unique_ptr<SqlitePrefs> open() { return std::make_unique<SqlitePrefs>(dir_.path()); }
    fs::path file() const { return dir_.path() / SqlitePrefs::kFileName; }

    // Names in the directory of set-aside databases (not their -wal/-shm), sorted.
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (isSetAsideName(name)) {
                names.push_back(name);
            }
        }
        // Directory iteration has no defined order, so the names are sorted to give the same
        // result on each run.
        std::sort(names.begin(), names.end());
        return names;
    }

    // "prefs.sqlite.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-N".
    static bool isSetAsideName(std::string_view name) {
        // The helpers below consume the name from the front, so what remains in `name` is the part
        // not yet matched. For "prefs.sqlite.corrupt-11112222-333333-2" they take 11112222, the
        // dash and 333333, and then the optional "-2".
        const std::string_view prefix = "prefs.sqlite.corrupt-";
        if (!name.starts_with(prefix)) {
            return false;
        }
        name.remove_prefix(prefix.size());
        // Takes the whole run of digits and then checks its length, so nine digits fail digits(8).
        // A count of 0 means "one or more".
        const auto digits = [&name](std::size_t count) {
            std::size_t taken = 0;
            // std::isdigit is undefined for negative values, which a plain char can have, hence
            // the cast.
            while (taken < name.size() && std::isdigit(static_cast<unsigned char>(name[taken]))) {
                ++taken;
            }
            const bool ok = count == 0 ? taken > 0 : taken == count;
            name.remove_prefix(taken);
            return ok;
        };
        const auto dash = [&name] {
            const bool ok = name.starts_with('-');
            name.remove_prefix(ok ? 1 : 0);
            return ok;
        };
        if (!digits(8) || !dash() || !digits(6)) {
            return false;
        }
        // Either nothing is left, or exactly a dash and a number. A "-wal" ending fails here: the
        // dash matches, but digits(0) finds no digit.
        return name.empty() || (dash() && digits(0) && name.empty());
    }

    TempDir dir_;
    LogCapture log_;
};

// A valid store file of this game with some entries, checkpointed (no -wal left).
std::string validStoreBytes(const fs::path& scratch, int entries) {
    {
        // The inner scope matters: destroying the store closes its connection, and SQLite then
        // moves the WAL's contents into the main file. Read while the store was open, the file
        // could lack recent entries.
        SqlitePrefs prefs(scratch);
        for (int i = 0; i < entries; ++i) {
            // The long key names make the file grow by several pages with a few hundred entries,
            // which the truncation and page damage cases need.
            prefs.setInt("level." + std::to_string(i) + ".best-time-in-hundredths", i * 7);
        }
    }
    return readBytes(scratch / SqlitePrefs::kFileName);
}

// Runs SQL on a database file directly, as another program would.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // EXPECT and not ASSERT, so that after a failing statement the error text is still freed and
    // the connection still closed; one left open could lock the file for the rest of the test.
    // sqlite3_free() accepts null.
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SqlitePrefsTest, ValuesSurviveReopening) {
    std::vector<PrefEntry> written;
    {
        // The store lives in this scope so that it is closed before the second one opens; the
        // comparison then covers what is on disk.
        auto prefs = open();
        ASSERT_TRUE(prefs->isPersistent());
        EXPECT_EQ(prefs->filePath(), file());
        for (const FloatCase& c : exactFloats()) {
            prefs->setFloat("float."s + c.name, c.value);
        }
        for (std::size_t i = 0; i < exactInts().size(); ++i) {
            prefs->setInt("int." + std::to_string(i), exactInts()[i]);
        }
        for (const std::string& key : trickyKeys()) {
            // The prefix keeps these keys apart from the others and makes the empty key "key.".
            // The key's length serves as the value.
            prefs->setInt("key." + key, static_cast<std::int32_t>(key.size()));
        }
        // Leaves one row written as an integer and then replaced by a float, so the stored type
        // must be updated along with the value.
        prefs->setInt("retyped", 5);
        prefs->setFloat("retyped", 5.5f);
        prefs->setFloat("overwritten", 1.0f);
        prefs->setFloat("overwritten", -0.0f);
        // Taken from the live store just before it closes, as the reference for the reopened one.
        written = prefs->all();
    }
    auto reopened = open();
    ASSERT_TRUE(reopened->isPersistent());
    expectSameEntries(reopened->all(), written);
    EXPECT_EQ(reopened->getInt("retyped", -1), -1);
    EXPECT_EQ(log_.size(), 0u) << log_.dump();
}

TEST_F(SqlitePrefsTest, UnchangedWriteDoesNoDiskIo) {
    const PrefValue nan = std::bit_cast<float>(0x7FC0BEEFu);
    const struct {
        const char* name;
        PrefValue first;
        PrefValue second;
        bool writes;
    } cases[] = {
        {"same int", std::int32_t{7}, std::int32_t{7}, false},
        {"same float", 0.5f, 0.5f, false},
        {"same negative zero", -0.0f, -0.0f, false},
        {"same NaN", nan, nan, false},
        {"different int", std::int32_t{7}, std::int32_t{8}, true},
        {"zero to negative zero", 0.0f, -0.0f, true},
        {"int to float of equal value", std::int32_t{1}, 1.0f, true},
        {"NaN to another NaN", nan, std::bit_cast<float>(0x7FC0BEEEu), true},
    };
    auto prefs = open();
    ASSERT_TRUE(prefs->isPersistent());
    // Size and modification time to the nanosecond stand in for "was written to". Both files are
    // watched, since in WAL mode a commit goes to the -wal file and reaches the main file at a
    // checkpoint.
    const auto fileState = [this](const std::string& suffix) {
        struct stat info {};
        const fs::path path = file().string() + suffix;
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return std::tuple(info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(*prefs, c.name, c.first);
        // Taken after the first set, which does write, so the difference below belongs to the
        // second set alone.
        const std::uint64_t writesBefore = prefs->writeCount();
        const auto dbBefore = fileState("");
        const auto walBefore = fileState("-wal");

        set(*prefs, c.name, c.second);

        // The last case makes clear why the bits decide: the two NaNs differ in one hex digit,
        // 0x7FC0BEEF and 0x7FC0BEEE, and must still cause a write.
        EXPECT_EQ(prefs->writeCount() - writesBefore, c.writes ? 1u : 0u);
        if (!c.writes) {
            EXPECT_EQ(fileState(""), dbBefore);
            EXPECT_EQ(fileState("-wal"), walBefore);
        }
        // An unchanged write must leave the old value in place, and a changed one must be visible
        // at once.
        const std::optional<PrefValue> stored = lookup(*prefs, c.name);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(identical(*stored, c.second)) << describe(*stored);
    }
    EXPECT_EQ(log_.size(), 0u) << log_.dump();
}

TEST_F(SqlitePrefsTest, CreatesOwnerOnlyDirectoriesAndFiles) {
    // With no umask to help, the modes must come from the store itself.
    const mode_t previousMask = ::umask(0);
    // None of the three levels below the temp directory exists yet, so the store has to create
    // each and give it the right mode, not just the last one.
    const fs::path directory = dir_.path() / "share" / "games" / "kerbside";
    {
        SqlitePrefs prefs(directory);
        ::umask(previousMask);
        ASSERT_TRUE(prefs.isPersistent());
        prefs.setInt("opened", 1);  // makes sure the -wal and -shm exist

        for (const fs::path& made :
             {dir_.path() / "share", dir_.path() / "share" / "games", directory}) {
            struct stat info {};
            ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
            // 07777 drops the file type but keeps the set-id and sticky bits. With the umask at 0,
            // a directory made with the customary 0777 would show up as 0777.
            EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
        }
        const fs::path db = directory / SqlitePrefs::kFileName;
        // The side files hold the same values as the database, so they need the same 0600.
        for (const std::string suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            const fs::path path = db.string() + suffix;
            ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
            EXPECT_EQ(info.st_mode & 07777, 0600u) << path;
        }
    }
    ::umask(previousMask);
}

TEST_F(SqlitePrefsTest, TightensAnExistingFileReadableByOthers) {
    // SQLite takes a file of length zero as a new database, so this one is used as it stands and
    // not set aside. That leaves its mode as the one thing to correct: from 0644 to 0600.
    writeBytes(file(), "");
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    auto prefs = open();
    ASSERT_TRUE(prefs->isPersistent());
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

struct CorruptCase {
    const char* name;
    // A std::string, because the contents include NUL bytes that a C string would cut short.
    std::string bytes;
    std::string walBytes;  // a -wal file left beside it, or empty for none
};

TEST_F(SqlitePrefsTest, UnusableFileIsSetAsideAndAFreshStoreStarted) {
    // The sample files are made in a directory of their own, so they cannot turn up among the
    // files the test counts in dir_.
    TempDir scratch;
    const std::string valid = validStoreBytes(scratch.path() / "valid", 400);
    ASSERT_GT(valid.size(), 3u * 4096u) << "needs a few pages to truncate meaningfully";

    const fs::path otherApp = scratch.path() / "other.sqlite";
    // A sound SQLite database with a foreign table. It opens without any error, so the store has
    // to look inside to see that it is not its own.
    runSql(otherApp,
           "CREATE TABLE scores (name TEXT, points INTEGER);"
           "INSERT INTO scores VALUES ('ann', 3);");
    const fs::path newer = scratch.path() / "newer" / SqlitePrefs::kFileName;
    validStoreBytes(newer.parent_path(), 3);
    // runSql() closes the file's one connection, so the new version number is in the main file
    // when readBytes() picks it up below.
    runSql(newer, "PRAGMA user_version = 2;");

    std::string garbage(5000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        // A fixed formula gives the same bytes on each run, so a failure can be repeated. It
        // starts 7, 138, 18, which cannot be mistaken for the text a SQLite file begins with.
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    std::string headerOnly = valid.substr(0, 100);  // a SQLite header and nothing more
    std::string flipped = valid;                    // a damaged page in a valid file
    // Inverts bytes 4096 to 8191 and leaves the first 4096, with the file header, intact. The file
    // therefore still looks like this game's store, and the damage shows only when the later
    // content is read.
    for (std::size_t i = 4096; i < 2 * 4096; ++i) {
        flipped[i] = static_cast<char>(~flipped[i]);
    }

    const CorruptCase cases[] = {
        {"garbage bytes", garbage, ""},
        {"garbage bytes with a stale WAL", garbage, garbage.substr(0, 1000)},
        {"valid database truncated to half", valid.substr(0, valid.size() / 2), ""},
        {"valid header only", headerOnly, ""},
        {"damaged page", flipped, ""},
        {"another program's database", readBytes(otherApp), ""},
        {"schema from a newer version", readBytes(newer), ""},
        {"text file", "volume=0.5\nlives=3\n", ""},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory. Whatever the previous case set aside is removed first, so
        // that the count of exactly one below belongs to this case.
        for (const std::string& name : setAsideFiles()) {
            fs::remove(dir_.path() / name);
            fs::remove(dir_.path() / (name + "-wal"));
        }
        fs::remove(file());
        writeBytes(file(), c.bytes);
        if (!c.walBytes.empty()) {
            writeBytes(file().string() + "-wal", c.walBytes);
        }
        // Drops the messages of earlier cases, so that the single error counted below is this
        // one's.
        log_.clear();

        {
            auto prefs = open();
            ASSERT_TRUE(prefs->isPersistent());
            EXPECT_TRUE(prefs->all().empty());
            // Read back after reopening at the end of the case: the replacement must be a working
            // store on disk and not a fallback in memory.
            prefs->setInt("after.recovery", 11);
        }

        const std::vector<std::string> aside = setAsideFiles();
        // Has to be an ASSERT, as front() on an empty list is undefined.
        ASSERT_EQ(aside.size(), 1u);
        const fs::path asidePath = dir_.path() / aside.front();
        EXPECT_EQ(readBytes(asidePath), c.bytes) << "set aside with its bytes intact";
        if (!c.walBytes.empty()) {
            // SQLite pairs a database with the -wal of the same name, so the old WAL must move
            // with its file. Left behind, it would lie next to the fresh database.
            EXPECT_EQ(readBytes(asidePath.string() + "-wal"), c.walBytes);
        }

        const std::vector<std::string> errors = log_.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(file().string()), std::string::npos) << errors.front();
        // The message has to give the new location, or the player could not find the old file.
        EXPECT_NE(errors.front().find("moved it to '" + asidePath.string() + "'"),
                  std::string::npos)
            << errors.front();
        EXPECT_NE(errors.front().find("started fresh"), std::string::npos) << errors.front();

        log_.clear();
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("after.recovery", 0), 11) << "the fresh store persists";
        EXPECT_EQ(log_.size(), 0u) << log_.dump();
    }
}

TEST_F(SqlitePrefsTest, SetAsideNeverOverwritesAnEarlierOne) {
    const std::string first(3000, 'a');
    const std::string second(3000, 'b');
    writeBytes(file(), first);
    // The returned store is a temporary that is destroyed at the end of this statement, so the
    // file is closed before it is overwritten below.
    open();
    writeBytes(file(), second);
    open();  // likely within the same second as the first: needs a counter

    const std::vector<std::string> aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(dir_.path() / aside[0]),
                                         readBytes(dir_.path() / aside[1])};
    // Which file sorts first depends on whether the clock moved on between the two opens, so the
    // contents are compared as a sorted pair, without regard to names.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
    EXPECT_EQ(log_.errors().size(), 2u);
}

TEST_F(SqlitePrefsTest, FileThatCannotBeOpenedIsLeftInPlace) {
    // A directory where the database should be: no SQLite file can be opened there, but it
    // is no damaged database either, so it stays where it is and the store runs in memory.
    fs::create_directory(file());
    // A file inside makes any replacing or moving of the directory visible at the end.
    writeBytes(file() / "keep.txt", "player's notes");

    auto prefs = open();
    EXPECT_FALSE(prefs->isPersistent());
    // saveProblem() is the text meant for showing that nothing will be kept, so it must name the
    // file concerned.
    EXPECT_NE(prefs->saveProblem().find(file().string()), std::string::npos);
    prefs->setFloat("volume", 0.5f);
    EXPECT_EQ(prefs->getFloat("volume", 0.0f), 0.5f);

    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_EQ(readBytes(file() / "keep.txt"), "player's notes");
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors().front().find(file().string()), std::string::npos);
    EXPECT_NE(log_.errors().front().find("left untouched"), std::string::npos);
}

TEST_F(SqlitePrefsTest, LockedDatabaseIsLeftAloneAndTheStoreRunsInMemory) {
    {
        auto prefs = open();
        prefs->setInt("saved", 1);
    }
    // Another copy of the game holding the database exclusively.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // The UPDATE changes no value but turns the held lock into a real, uncommitted write, so the
    // database is busy for reading as well as writing.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "UPDATE prefs SET value = value;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read while the other connection still holds its transaction, so the later comparison shows
    // that neither the store nor the rollback altered the main file.
    const std::string before = readBytes(file());
    {
        auto prefs = open();
        EXPECT_FALSE(prefs->isPersistent());
        prefs->setInt("unsaved", 2);
        EXPECT_EQ(prefs->getInt("unsaved", 0), 2) << "still works, in memory";
        // writeCount() counts saves that reached the file, so it stays 0 in memory.
        EXPECT_EQ(prefs->writeCount(), 0u);
    }
    // Ends the transaction and closes the connection before the last store opens; otherwise that
    // one would run in memory too.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_EQ(readBytes(file()), before);
    ASSERT_EQ(log_.errors().size(), 1u);
    EXPECT_NE(log_.errors().front().find("left untouched"), std::string::npos);

    auto later = open();
    EXPECT_EQ(later->getInt("saved", 0), 1);
    // A value set while running in memory is not carried over into the file later.
    EXPECT_FALSE(later->hasKey("unsaved"));
}

TEST_F(SqlitePrefsTest, UnusableDirectoryFallsBackToMemory) {
    const fs::path regularFile = dir_.path() / "not-a-directory";
    writeBytes(regularFile, "x");
    const fs::path readOnly = dir_.path() / "read-only";
    fs::create_directory(readOnly);
    // Mode 0500: the folder can be entered and listed, but no file can be created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);

    struct {
        const char* name;
        fs::path directory;
    } cases[] = {
        {"directory is a regular file", regularFile},
        {"parent is a regular file", regularFile / "kerbside"},
        {"read-only directory", readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.directory == readOnly && ::geteuid() == 0) {
            continue;  // permissions do not stop the superuser
        }
        log_.clear();
        SqlitePrefs prefs(c.directory);

        EXPECT_FALSE(prefs.isPersistent());
        const std::vector<std::string> errors = log_.errors();
        ASSERT_EQ(errors.size(), 1u);
        // The message names the directory as it was passed in, also where a parent is what stands
        // in the way.
        EXPECT_NE(errors.front().find(c.directory.string()), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("in memory"), std::string::npos) << errors.front();

        prefs.setInt("lives", 3);
        prefs.setFloat("volume", 0.25f);
        EXPECT_EQ(prefs.getInt("lives", 0), 3);
        EXPECT_EQ(prefs.getFloat("volume", 0.0f), 0.25f);
        expectSameEntries(prefs.all(), {{"lives", std::int32_t{3}}, {"volume", 0.25f}});
        EXPECT_EQ(prefs.writeCount(), 0u);
        EXPECT_EQ(log_.errors().size(), 1u) << "writes in memory log nothing more";
    }
    // The folder can still be searched, so this really looks inside it: nothing may have been
    // created there.
    EXPECT_FALSE(fs::exists(readOnly / SqlitePrefs::kFileName));
}

// Makes every write that would grow a regular file fail, as a full disk does.
class FileSizeLimit {
  public:
    FileSizeLimit() {
        // Exceeding the limit raises SIGXFSZ, which by default kills the process. With the signal
        // ignored, write() fails with an error instead, as it does on a full disk.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered. An ordinary user may raise it again up to the hard
        // limit, which the destructor relies on. The limit covers the whole process, so the
        // object's scope should stay short.
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        // Restored after the limit, so that there is no moment with the limit in force and the
        // deadly default action back in place.
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SqlitePrefsTest, FailedWriteKeepsTheValueAndIsRetried) {
    auto prefs = open();
    // Saved before the limit applies, so the file and its table exist and only the later sets
    // fail.
    prefs->setInt("best", 100);
    {
        FileSizeLimit diskFull;
        prefs->setInt("best", 90);
        prefs->setFloat("volume", 0.5f);
    }
    EXPECT_EQ(prefs->getInt("best", 0), 90) << "the game keeps seeing what it set";
    EXPECT_EQ(prefs->getFloat("volume", 0.0f), 0.5f);
    const std::vector<std::string> errors = log_.errors();
    ASSERT_EQ(errors.size(), 1u) << "one error, not one per failed save";
    // The error names the key whose save failed first; "volume" fails after it without a message
    // of its own.
    EXPECT_NE(errors.front().find("'best'"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(file().string()), std::string::npos) << errors.front();

    // The same value again is not skipped, since it never reached the disk; saving it
    // also saves the other pending key.
    const std::uint64_t writesBefore = prefs->writeCount();
    prefs->setInt("best", 90);
    // Two saves for one call: "best" itself and the "volume" still waiting from the failed
    // attempt.
    EXPECT_EQ(prefs->writeCount() - writesBefore, 2u);
    prefs->setInt("best", 90);
    EXPECT_EQ(prefs->writeCount() - writesBefore, 2u) << "saved now, so skipped again";
    // Closes this store first, so that the next one reads what is on disk.
    prefs.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->getInt("best", 0), 90);
    EXPECT_EQ(reopened->getFloat("volume", 0.0f), 0.5f);
    EXPECT_EQ(log_.errors().size(), 1u);
}

TEST_F(SqlitePrefsTest, WrittenValuesSurviveTheProcessBeingKilled) {
    constexpr int kRuns = 4;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The child gets a copy of the fixture, dir_ included, so it must not return from the test
        // body: its destructors would delete the directory the parent is using. No store is open
        // here, as the parent's closes at the end of each round; a SQLite connection must not be
        // carried across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePrefs prefs(dir_.path());
            prefs.setFloat("time." + std::to_string(run), 10.0f + 0.1f * static_cast<float>(run));
            // Overwritten in each round, while "time.N" adds a key per round, so both updates and
            // inserts have to survive.
            prefs.setInt("runs", run + 1);
            ::raise(SIGKILL);  // no destructor, no checkpoint, no flush of any kind
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Insists on the kill signal: a child that crashed or reached _exit(1) would not have
        // tested what is meant here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Killed before any checkpoint, so what the child wrote is only in the WAL.
        const std::string walBefore = readBytes(file().string() + "-wal");
        SqlitePrefs prefs(dir_.path());
        ASSERT_TRUE(prefs.isPersistent());
        EXPECT_EQ(prefs.getInt("runs", 0), run + 1);
        // Goes through the keys of earlier rounds too, so recovering the newest writes must not
        // lose older ones.
        for (int earlier = 0; earlier <= run; ++earlier) {
            // The same expression as in the child, so the bits must match exactly: round 0 gives
            // 10.0, and the others give values a float cannot hold exactly.
            const float expected = 10.0f + 0.1f * static_cast<float>(earlier);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(
                          prefs.getFloat("time." + std::to_string(earlier), -1.0f)),
                      std::bit_cast<std::uint32_t>(expected))
                << "time." << earlier;
        }
        EXPECT_FALSE(walBefore.empty()) << "the child's writes were only in the WAL";
    }
    EXPECT_EQ(log_.size(), 0u) << log_.dump();
}

// ---------------------------------------------------------------------------------------
// Access problems, malformed rows, values unsaved at exit, a racing creator

// The saved progress the tests below start from, written and closed cleanly.
const std::vector<PrefEntry>& seededEntries() {
    // Listed in key order, because the tests compare this list by position with what all()
    // returns.
    static const std::vector<PrefEntry> entries = {
        {"CarSpeed", 2.5f}, {"FirstRun", std::int32_t{1}}, {"GameCash", std::int32_t{5000}}};
    return entries;
}

void seedStore(const fs::path& directory) {
    // Closed when the function returns, so the caller finds a complete main file that it can read,
    // alter or give other permissions.
    SqlitePrefs prefs(directory);
    ASSERT_TRUE(prefs.isPersistent());
    for (const PrefEntry& entry : seededEntries()) {
        set(prefs, entry.key, entry.value);
    }
}

// Runs its scope with an ordinary user's permissions. The superuser ignores file modes, so
// as root the effective user becomes `nobody`, and adopt() hands it the files first: the
// modes then stop the store just as they stop a player. An ordinary user needs no change.
class OrdinaryUser {
  public:
    static constexpr uid_t kNobody = 65534;

    OrdinaryUser() {
        if (::geteuid() == 0) {
            // The group changes first: once the effective user is no longer root, the process may
            // not change its group. Only the effective ids change, which is what lets the
            // destructor switch back.
            switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
            failed_ = !switched_;
        }
    }
    ~OrdinaryUser() {
        // failed_ is included because the group may have changed before changing the user failed.
        // For an ordinary user neither flag is set, and nothing is called.
        if (switched_ || failed_) {
            // The reverse order of the constructor: the process must be root again before it may
            // set the group back.
            static_cast<void>(::seteuid(0));
            static_cast<void>(::setegid(0));
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    /// False when the superuser could not become an ordinary user (no such capability).
    bool ok() const { return !failed_; }

    /// Makes `tree` the ordinary user's, as a player's own files are.
    static void adopt(const fs::path& tree) {
        // Has to run before an OrdinaryUser is created, since changing a file's owner takes root's
        // rights.
        if (::geteuid() == 0) {
            giveTo(tree, kNobody);
        }
    }
    static void giveTo(const fs::path& tree, uid_t user) {
        // lchown() changes a symbolic link itself and not the file it points to, so nothing
        // outside the tree is touched. The user's number is used for the group as well.
        static_cast<void>(::lchown(tree.c_str(), user, user));
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(tree, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            static_cast<void>(::lchown(it->path().c_str(), user, user));
        }
    }

  private:
    bool switched_ = false;
    bool failed_ = false;
};

TEST_F(SqlitePrefsTest, FileThatCannotBeWrittenIsReadAndLeftInPlace) {
    constexpr auto kOwnerRead = fs::perms::owner_read;
    constexpr auto kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
    constexpr auto kOwnerAll = fs::perms::owner_all;
    constexpr auto kOwnerReadExec = fs::perms::owner_read | fs::perms::owner_exec;
    // The `readable` column separates two outcomes of one rule. In each case the store runs
    // unsaved and leaves the file alone; where the file can at least be read, the saved entries
    // are loaded for the run, otherwise it starts empty.
    const struct {
        const char* name;
        fs::perms fileMode;
        fs::perms folderMode;
        bool othersFile;  // the file belongs to another user (as root: stays root's)
        bool diskFull;
        bool readable;
    } cases[] = {
        {"file mode 0400", kOwnerRead, kOwnerAll, false, false, true},
        {"file mode 0000", fs::perms::none, kOwnerAll, false, false, false},
        {"another user's file", kOwnerReadWrite, kOwnerAll, true, false, false},
        {"read-only folder", kOwnerReadWrite, kOwnerReadExec, false, false, true},
        {"read-only folder and file", kOwnerRead, kOwnerReadExec, false, false, true},
        {"full disk", kOwnerReadWrite, kOwnerAll, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersFile && ::geteuid() != 0) {
            continue;  // only the superuser can make a file of another user's
        }
        const fs::path folder = dir_.path() / c.name;
        const fs::path database = folder / SqlitePrefs::kFileName;
        seedStore(folder);
        // Taken before the modes change, as mode 0000 would keep an ordinary user from reading it.
        const std::string before = readBytes(database);
        ASSERT_FALSE(before.empty());
        log_.clear();

        // The whole folder goes to the ordinary user first, and then the database alone goes back
        // to root in the case that needs it. The modes are set last, while the process still has
        // its full rights.
        OrdinaryUser::adopt(folder);
        if (c.othersFile) {
            OrdinaryUser::giveTo(database, 0);
        }
        fs::permissions(database, c.fileMode);
        fs::permissions(folder, c.folderMode);
        {
            OrdinaryUser user;
            if (!user.ok()) {
                GTEST_SKIP() << "as root, cannot take an ordinary user's permissions";
            }
            // An optional, so that the limit applies in one case only and yet lasts as long as the
            // store. Destruction runs backwards from here: the store closes first, still limited,
            // then the limit is lifted, then the user is restored.
            std::optional<FileSizeLimit> diskFull;
            if (c.diskFull) {
                diskFull.emplace();
            }

            SqlitePrefs prefs(folder);
            EXPECT_FALSE(prefs.isPersistent());
            // The path is checked as well as the flag, because the player has to learn which file
            // is not being saved to.
            EXPECT_NE(prefs.saveProblem().find(database.string()), std::string::npos)
                << prefs.saveProblem();
            if (c.readable) {
                expectSameEntries(prefs.all(), seededEntries());
            } else {
                EXPECT_TRUE(prefs.all().empty());
            }
            prefs.setInt("GameCash", 1);  // kept for the run, saved nowhere
            EXPECT_EQ(prefs.getInt("GameCash", 0), 1);
            EXPECT_EQ(prefs.writeCount(), 0u);
        }
        // Gives back access, so that the file can be compared below and the last store can open it
        // for writing.
        fs::permissions(folder, kOwnerAll);
        fs::permissions(database, kOwnerReadWrite);

        const std::vector<std::string> errors = log_.errors();
        ASSERT_EQ(errors.size(), 1u) << log_.dump();
        EXPECT_NE(errors.front().find(database.string()), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("left untouched"), std::string::npos) << errors.front();
        EXPECT_EQ(readBytes(database), before) << "the file is exactly as it was";
        // setAsideFiles() looks in dir_ itself, while this case has a folder of its own, so the
        // names are checked here.
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_FALSE(isSetAsideName(entry.path().filename().string())) << entry.path();
        }
        log_.clear();
        SqlitePrefs later(folder);
        EXPECT_TRUE(later.isPersistent());
        EXPECT_TRUE(later.saveProblem().empty()) << later.saveProblem();
        // GameCash is 5000 again: the 1 set during the unsaved run must not have reached the file.
        expectSameEntries(later.all(), seededEntries());
        EXPECT_EQ(log_.size(), 0u) << log_.dump();
    }
}

TEST_F(SqlitePrefsTest, MalformedEntryIsSkippedAndTheOthersRead) {
    const struct {
        const char* name;
        // The columns are key, type and value, with type 0 for an integer and 1 for a float kept
        // as its 32-bit pattern. SQLite stores text, bytes or a real in an INTEGER column when
        // they do not convert, so such rows can exist. 4294967296 is 2^32, one more than 32 bits
        // hold, and -2147483649 is one below the smallest 32-bit integer.
        const char* row;
        bool replacedBySet;  // a set of key 'bad' overwrites the row
    } cases[] = {
        {"integer beyond 32 bits", "('bad', 0, 4294967296)", true},
        {"integer below 32 bits", "('bad', 0, -2147483649)", true},
        {"real where an integer belongs", "('bad', 0, 2.5)", true},
        {"text where an integer belongs", "('bad', 0, 'lots')", true},
        {"bytes where an integer belongs", "('bad', 0, x'00ff')", true},
        {"float beyond 32 bits", "('bad', 1, 4294967296)", true},
        {"negative float pattern", "('bad', 1, -1)", true},
        {"key that is not text", "(x'626164', 0, 7)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_.path() / c.name;
        const fs::path database = folder / SqlitePrefs::kFileName;
        seedStore(folder);
        runSql(database, (std::string("INSERT INTO prefs VALUES ") + c.row).c_str());
        log_.clear();

        {
            SqlitePrefs prefs(folder);
            ASSERT_TRUE(prefs.isPersistent());
            // The file as a whole stays in use: one bad row costs that row only, not the entries
            // around it.
            expectSameEntries(prefs.all(), seededEntries());
            EXPECT_FALSE(prefs.hasKey("bad"));
            EXPECT_EQ(prefs.getInt("bad", -5), -5);
            // A skipped row is a warning and not an error, since the store still works and saves.
            EXPECT_TRUE(log_.errors().empty()) << log_.dump();
            const std::vector<std::string> warnings = log_.at(log::Level::Warning);
            ASSERT_EQ(warnings.size(), 1u) << log_.dump();
            EXPECT_NE(warnings.front().find("'bad'"), std::string::npos) << warnings.front();
            EXPECT_NE(warnings.front().find(database.string()), std::string::npos);
            prefs.setInt("bad", 3);
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_FALSE(isSetAsideName(entry.path().filename().string())) << entry.path();
        }
        log_.clear();
        SqlitePrefs reopened(folder);
        EXPECT_EQ(reopened.getInt("bad", 0), 3) << "the set was saved";
        // A set replaces the bad row if its key is the text 'bad', and the next open is silent. A
        // key stored as bytes is never equal to a text key, so the set adds a second row, and the
        // odd one is reported once more.
        EXPECT_EQ(log_.size(), c.replacedBySet ? 0u : 1u) << log_.dump();
    }
}

TEST_F(SqlitePrefsTest, ValuesUnsavedAtExitAreTriedOnceMoreAndNamed) {
    const struct {
        const char* name;
        bool fullAtExit;
    } cases[] = {{"disk has room again at exit", false}, {"disk still full at exit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_.path() / c.name;
        auto prefs = std::make_unique<SqlitePrefs>(folder);
        prefs->setInt("best", 100);
        // An optional, so that the limit can end before the store is destroyed in one case and
        // after it in the other.
        std::optional<FileSizeLimit> diskFull;
        diskFull.emplace();
        prefs->setInt("best", 90);
        prefs->setFloat("volume", 0.5f);
        EXPECT_NE(prefs->saveProblem().find("cannot be written"), std::string::npos)
            << prefs->saveProblem();
        // Drops the error about the failed save, so that what remains was logged while the store
        // closed.
        log_.clear();
        if (!c.fullAtExit) {
            diskFull.reset();
        }
        // Runs the store's destructor, which makes the last attempt to save "best" and "volume".
        prefs.reset();
        // Must happen before the store is reopened below. When the limit is already gone, this
        // does nothing.
        diskFull.reset();

        const std::vector<std::string> errors = log_.errors();
        SqlitePrefs reopened(folder);
        if (c.fullAtExit) {
            ASSERT_EQ(errors.size(), 1u) << log_.dump();
            // Both unsaved keys are named, so the message tells exactly what was lost.
            EXPECT_NE(errors.front().find("'best', 'volume'"), std::string::npos) << errors.front();
            EXPECT_NE(errors.front().find((folder / SqlitePrefs::kFileName).string()),
                      std::string::npos)
                << errors.front();
            // Still 100, the last value that reached the disk before it was full; "volume" was
            // never saved at all.
            expectSameEntries(reopened.all(), {{"best", std::int32_t{100}}});
        } else {
            EXPECT_TRUE(errors.empty()) << log_.dump();
            expectSameEntries(reopened.all(), {{"best", std::int32_t{90}}, {"volume", 0.5f}});
        }
    }
}

TEST_F(SqlitePrefsTest, NewStoreMadeByAnotherProcessMeanwhileIsUsed) {
    // Another process making the table of a new store while this one opens it: this one
    // has seen an empty file, and must wait for the other and use its table.
    int ready[2];
    // The pipe orders the two processes: the parent waits for one byte, which the child sends once
    // it holds the lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        sqlite3* db = nullptr;
        // Uses the store's own id and version constants, so that the parent recognises the file as
        // its own. BEGIN IMMEDIATE takes the write lock before the table is made, and the
        // transaction stays open until the COMMIT further down.
        const std::string schema =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs ("
            "  key TEXT PRIMARY KEY NOT NULL,"
            "  type INTEGER NOT NULL CHECK (type IN (0, 1)),"
            "  value INTEGER NOT NULL"
            ") WITHOUT ROWID;"
            "INSERT INTO prefs VALUES ('made.by', 0, 2);"
            "PRAGMA application_id = " +
            std::to_string(SqlitePrefs::kApplicationId) + ";" +
            "PRAGMA user_version = " + std::to_string(SqlitePrefs::kSchemaVersion) + ";";
        // The byte is sent only if every step before it worked. On a failure the child exits with
        // 1, its end of the pipe closes, and the parent's read() returns 0 and does not block for
        // ever.
        if (sqlite3_open(file().c_str(), &db) != SQLITE_OK ||
            sqlite3_busy_timeout(db, 5000) != SQLITE_OK ||
            sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            ::write(ready[1], "r", 1) != 1) {
            ::_exit(1);
        }
        ::usleep(100 * 1000);  // within the opening store's wait for the lock
        ::_exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
    }
    ::close(ready[1]);
    char signal = 0;
    // By now the table exists only inside the child's open transaction, so others still see an
    // empty database.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    {
        // The child commits about a tenth of a second later. Until then this open has to wait; it
        // must neither fall back to memory nor treat the file as unusable.
        auto prefs = open();
        EXPECT_TRUE(prefs->isPersistent());
        EXPECT_TRUE(prefs->saveProblem().empty()) << prefs->saveProblem();
        EXPECT_EQ(prefs->getInt("made.by", 0), 2);
        prefs->setInt("opened.meanwhile", 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Status 0 means that the child's COMMIT went through, 1 that its preparation failed and 2
    // that the COMMIT did.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(log_.size(), 0u) << log_.dump();

    auto reopened = open();
    // The child's row and this store's row are both there, so neither process replaced the other's
    // table.
    expectSameEntries(reopened->all(),
                      {{"made.by", std::int32_t{2}}, {"opened.meanwhile", std::int32_t{1}}});
}

// ---------------------------------------------------------------------------------------
// The data directory's lock

TEST(DataDirectoryLockTest, OneHolderAtATimeUntilItGoes) {
    TempDir dir;
    // Neither "new" nor the folder in it exists, so the lock has to create the path before it can
    // lock anything.
    const fs::path folder = dir.path() / "new" / "kerbside";
    const fs::path file = folder / DataDirectoryLock::kFileName;
    auto first = std::make_unique<DataDirectoryLock>(folder);
    ASSERT_EQ(first->status(), DataDirectoryLock::Status::Held) << first->message();
    EXPECT_TRUE(first->message().empty());
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The process number in the file is what lets a refused second holder say who has the folder.
    EXPECT_EQ(readBytes(file), std::to_string(::getpid()) + "\n");

    // A second open of the file is refused even within one process.
    DataDirectoryLock second(folder);
    EXPECT_EQ(second.status(), DataDirectoryLock::Status::InUse);
    EXPECT_NE(second.message().find("'" + folder.string() + "'"), std::string::npos)
        << second.message();
    EXPECT_NE(second.message().find("(process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.message();

    first.reset();
    // `second` is still alive at this point, so this also shows that a refused object does not
    // hold the lock itself.
    DataDirectoryLock third(folder);
    EXPECT_EQ(third.status(), DataDirectoryLock::Status::Held) << third.message();
}

TEST(DataDirectoryLockTest, AKilledHolderReleasesIt) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirectoryLock lock(dir.path());
        // Reports the outcome to the parent, which cannot see the child's test failures. After
        // that the child sleeps with the lock held until it is killed.
        const char held = lock.status() == DataDirectoryLock::Status::Held ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &held, 1));
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried to take the lock, so the check below cannot run too early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    {
        DataDirectoryLock refused(dir.path());
        EXPECT_EQ(refused.status(), DataDirectoryLock::Status::InUse);
        EXPECT_NE(refused.message().find("(process " + std::to_string(child) + ")"),
                  std::string::npos)
            << refused.message();
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting here is more than tidying up: kill() returns before the process is gone, and its
    // lock is sure to be released only once it has ended.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    DataDirectoryLock after(dir.path());
    // The child had no chance to delete its lock file, so what counts is the lock on the file and
    // not the file's existence.
    EXPECT_EQ(after.status(), DataDirectoryLock::Status::Held) << after.message();
}

TEST(DataDirectoryLockTest, FolderThatCannotBeWritten) {
    TempDir dir;
    const fs::path regularFile = dir.path() / "not-a-directory";
    writeBytes(regularFile, "x");
    {
        // The parent of the requested folder is a regular file, so the folder cannot be created.
        // This is reported as Unavailable, apart from InUse, because no other process is involved.
        DataDirectoryLock lock(regularFile / "kerbside");
        EXPECT_EQ(lock.status(), DataDirectoryLock::Status::Unavailable);
        EXPECT_NE(lock.message().find(regularFile.string()), std::string::npos) << lock.message();
    }

    // A read-only folder: an earlier run's lock file still locks; without one there is none.
    const fs::path withFile = dir.path() / "with-lock-file";
    const fs::path withoutFile = dir.path() / "without-lock-file";
    { DataDirectoryLock earlier(withFile); }
    fs::create_directory(withoutFile);
    // Both folders change hands while the process is still root, before their modes are set and
    // the user is switched.
    OrdinaryUser::adopt(dir.path());
    fs::permissions(withFile, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(withoutFile, fs::perms::owner_read | fs::perms::owner_exec);
    // Declared after `dir`, so it is destroyed first and the directory is cleaned up with the
    // original rights. The locks below are declared later still and are released before that.
    OrdinaryUser user;
    if (!user.ok()) {
        GTEST_SKIP() << "as root, cannot take an ordinary user's permissions";
    }
    DataDirectoryLock held(withFile);
    EXPECT_EQ(held.status(), DataDirectoryLock::Status::Held) << held.message();
    // Checks that the lock on the earlier file really excludes others, and that Held was not
    // reported merely because the file could be opened.
    DataDirectoryLock again(withFile);
    EXPECT_EQ(again.status(), DataDirectoryLock::Status::InUse) << again.message();
    DataDirectoryLock none(withoutFile);
    EXPECT_EQ(none.status(), DataDirectoryLock::Status::Unavailable);
    EXPECT_NE(none.message().find(withoutFile.string()), std::string::npos) << none.message();
}

// ---------------------------------------------------------------------------------------
// Data directory

TEST(DataDirectoryTest, FollowsTheXdgConvention) {
    // The fallback is an absolute path below the current directory, so the expected value depends
    // on where the tests run.
    const fs::path here = fs::current_path();
    const struct {
        const char* name;
        // A map can tell an unset variable, which is absent, from an empty one, which is present
        // with "". Both have to be passed over, as do relative paths.
        std::map<std::string, std::string> environment;
        fs::path expected;
        bool warns;
    } cases[] = {
        {"XDG_DATA_HOME wins",
         {{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/ann"}},
         "/xdg/data/kerbside",
         false},
        {"trailing separator", {{"XDG_DATA_HOME", "/xdg/data/"}}, "/xdg/data/kerbside", false},
        {"HOME when XDG_DATA_HOME unset",
         {{"HOME", "/home/ann"}},
         "/home/ann/.local/share/kerbside",
         false},
        {"empty XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/kerbside",
         false},
        {"relative XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/kerbside",
         false},
        {"neither set", {}, here / "kerbside-data", true},
        {"relative HOME", {{"HOME", "ann"}}, here / "kerbside-data", true},
        {"empty HOME", {{"HOME", ""}}, here / "kerbside-data", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // Stands in for getenv(), so the cases need not touch the real environment. The returned
        // pointer belongs to the case's own map, which outlives the call.
        const fs::path found = defaultDataDirectory([&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it != c.environment.end() ? it->second.c_str() : nullptr;
        });
        EXPECT_EQ(found, c.expected);
        const std::vector<std::string> warnings = capture.at(log::Level::Warning);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            // The warning has to say where the data goes, since the fallback is not a place a
            // player would look.
            EXPECT_NE(warnings.front().find(c.expected.string()), std::string::npos)
                << warnings.front();
        }
    }
}

TEST(DataDirectoryTest, DefaultReadsTheProcessEnvironment) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv() below may invalidate the pointer getenv() returned. An
    // optional keeps "unset" apart from "set to empty", so that the variable is put back exactly
    // as it was.
    const std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DATA_HOME", "/from/the/environment", 1);
    // Called without a lookup function, so the process environment is read. The result is stored
    // and checked only after the variable is restored, so later tests see the old value whatever
    // the outcome.
    const fs::path found = defaultDataDirectory();
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(found, fs::path("/from/the/environment/kerbside"));
}

}  // namespace
}  // namespace platform
