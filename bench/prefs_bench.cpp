// Saving a preference. A set that changes the value is one fsync'ed SQLite transaction
// (the game saves on player actions, so this bounds how often it may); a set of the
// value already stored must cost no disk I/O at all, which writeCount() shows.
//
// The store lives in a fresh folder under the system's temporary directory (TMPDIR), so
// the figure is that disk's fsync: run on the disk the game will save to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchSupport.h"
#include "platform/core/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        path_ = fs::temp_directory_path() / ("kerbside-bench-prefs-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(++counter));
        fs::remove_all(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void reportWrites(benchmark::State& state, std::uint64_t writes) {
    // Per set: 1 for a changing set, 0 for a set of the same value.
    state.counters["db_writes_per_set"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}

void BM_PrefsSetChangedValue(benchmark::State& state) {
    TempDir dir;
    platform::SqlitePrefs prefs(dir.path());
    if (!prefs.isPersistent()) {
        bench::fail(state, "the preferences store fell back to memory");
        return;
    }
    std::int32_t cash = 0;
    const std::uint64_t before = prefs.writeCount();
    for (auto _ : state) {
        prefs.setInt("GameCash", ++cash);
    }
    reportWrites(state, prefs.writeCount() - before);
}
BENCHMARK(BM_PrefsSetChangedValue)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetSameValue(benchmark::State& state) {
    TempDir dir;
    platform::SqlitePrefs prefs(dir.path());
    if (!prefs.isPersistent()) {
        bench::fail(state, "the preferences store fell back to memory");
        return;
    }
    prefs.setInt("GameCash", 1500);
    const std::uint64_t before = prefs.writeCount();
    for (auto _ : state) {
        prefs.setInt("GameCash", 1500);
    }
    const std::uint64_t writes = prefs.writeCount() - before;
    if (writes != 0) {
        bench::fail(state, "a set of the stored value wrote to the database " +
                               std::to_string(writes) + " times");
        return;
    }
    reportWrites(state, writes);
}
BENCHMARK(BM_PrefsSetSameValue)->Unit(benchmark::kNanosecond);

}  // namespace
