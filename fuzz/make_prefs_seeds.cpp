// Writes valid preferences databases, made by the store itself, as seeds for the
// preferences fuzzer: mutations of a real file reach far deeper into SQLite's checks than
// random bytes do. Usage: make_prefs_seeds OUTPUT_DIR
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "harness/FuzzHarness.h"
#include "platform/core/Log.h"
#include "platform/core/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void fillGameKeys(platform::SqlitePrefs& prefs) {
    prefs.setInt("LastCarSelectedIndex", 2);
    prefs.setInt("LastLevelSelectedIndex", 7);
    prefs.setInt("GameCash", 123456);
    prefs.setInt("CarBuyStatus0", 1);
    prefs.setFloat("GlobalVolume", 0.8f);
    prefs.setFloat("CarFuelCapacity", std::numeric_limits<float>::quiet_NaN());
    prefs.setFloat("CarMaxSpeed", -0.0f);
    prefs.setInt("Key with 'quotes'; and \xc3\xa9", -2147483647 - 1);
}

void fillManyKeys(platform::SqlitePrefs& prefs) {
    for (int i = 0; i < 300; ++i) {
        prefs.setInt("LevelCompletedByPlayer" + std::to_string(i), i * 7919);
    }
}

// Makes a store in `work`, fills it, and writes its database (and, when `withWal`, the
// write-ahead log as it is while the game runs) as one seed.
void makeSeed(const fs::path& out, const fs::path& work, const std::string& name,
              const std::function<void(platform::SqlitePrefs&)>& fill, bool withWal) {
    fs::remove_all(work);
    std::string seed;
    {
        platform::SqlitePrefs prefs(work);
        fill(prefs);
        if (withWal) {
            const fs::path database = prefs.filePath();
            fs::path wal = database;
            wal += "-wal";
            seed = readBytes(database) + std::string(fuzzing::PrefsOpenHarness::kWalSeparator) +
                   readBytes(wal);
        }
    }
    if (!withWal) {
        seed = readBytes(work / platform::SqlitePrefs::kFileName);
    }
    std::ofstream(out / name, std::ios::binary) << seed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prefs_seeds OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    const fs::path work =
        fs::temp_directory_path() / ("kerbside-prefs-seeds-" + std::to_string(::getpid()));
    platform::log::ScopedSink quiet([](platform::log::Level, std::string_view) {});
    makeSeed(
        out, work, "empty.sqlite", [](platform::SqlitePrefs&) {}, false);
    makeSeed(out, work, "game-keys.sqlite", fillGameKeys, false);
    makeSeed(out, work, "game-keys-with-wal.sqlite", fillGameKeys, true);
    makeSeed(out, work, "many-keys.sqlite", fillManyKeys, false);
    fs::remove_all(work);
    return 0;
}
