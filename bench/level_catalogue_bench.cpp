// How the driving scene scales with the size of the level catalogue: the shipped catalogue
// against a generated one of many levels (the shipped entries over and over, each with a
// title of its own), in a copy of the content folder. For each: the load to the first
// frame (again, as a restart or the next level loads it, and cold), a driving frame, and
// the peak resident size of the headless game standing on the start screen, measured in a
// child process (`/usr/bin/time -f %M kerbside --headless --content-dir COPY ...`) so the
// benchmark's own memory stays out of it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchDriving.h"
#include "BenchSupport.h"
#include "app/GameContent.h"
#include "platform/core/ContentJson.h"
#include "platform/headless/HeadlessRuntime.h"

extern char** environ;

namespace bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kShippedLevels = 0;  // the benchmark argument that means "the shipped catalogue"

// A copy of the content folder whose levels catalogue holds `levels` entries, removed when
// the process ends.
class LargeCatalogueContent {
  public:
    explicit LargeCatalogueContent(int levels) {
        std::random_device random;
        path_ =
            std::filesystem::temp_directory_path() /
            ("kerbside-bench-levels-" + std::to_string(levels) + "-" + std::to_string(random()));
        std::filesystem::copy(contentDirectory(), path_, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = path_ / "catalogues" / "levels.json";
        platform::json catalogue = platform::readContentJson(file, "catalogues/levels.json");
        const platform::json shipped = catalogue.at("entries");
        platform::json entries = platform::json::array();
        for (int i = 0; i < levels; ++i) {
            platform::json entry = shipped[static_cast<std::size_t>(i) % shipped.size()];
            entry["info"]["levelNo"] = std::to_string(i + 1);
            entry["info"]["levelTitle"] =
                entry["info"]["levelTitle"].get<std::string>() + " " + std::to_string(i + 1);
            entry.erase("set");  // one set of its own for the copies
            entries.push_back(std::move(entry));
        }
        catalogue["entries"] = std::move(entries);
        std::ofstream(file) << catalogue.dump(1);
    }
    ~LargeCatalogueContent() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    LargeCatalogueContent(const LargeCatalogueContent&) = delete;
    LargeCatalogueContent& operator=(const LargeCatalogueContent&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The content folder for a benchmark argument: the shipped one, or a generated copy made
// once per size for the whole run.
const std::filesystem::path& contentFor(int levels) {
    if (levels == kShippedLevels) {
        return contentDirectory();
    }
    static std::map<int, std::unique_ptr<LargeCatalogueContent>> made;
    auto& slot = made[levels];
    if (!slot) {
        slot = std::make_unique<LargeCatalogueContent>(levels);
    }
    return slot->path();
}

std::unique_ptr<platform::HeadlessRuntime> runtimeFor(const std::filesystem::path& content) {
    auto runtime = std::make_unique<platform::HeadlessRuntime>();
    kerbside::setupGame(runtime->engine(), content);
    return runtime;
}

// The level layouts that have anything in them: the one being played, when the load builds
// only that one.
int builtLayouts(platform::Engine& engine) {
    const platform::GameObject* levels = engine.findByPath("/All_Game_Levels");
    int built = 0;
    for (int i = 0; levels != nullptr && i < levels->childCount(); ++i) {
        built += levels->child(i)->childCount() > 0 ? 1 : 0;
    }
    return built;
}

// Peak resident size, in MB, of the headless game loading the Speedway from `content` and
// standing on its start screen for `frames` frames. GNU time runs it: a child spawned from
// this process would inherit its peak (Linux carries the peak across exec), while time's
// own child starts small.
double peakResidentMegabytes(const std::filesystem::path& content, int frames, std::string& error) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("kerbside-bench-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "data");
    const std::filesystem::path report = scratch / "peak.txt";
    std::vector<std::string> args = {"/usr/bin/time",
                                     "-f",
                                     "%M",
                                     "-o",
                                     report.string(),
                                     KERBSIDE_GAME_BINARY,
                                     "--headless",
                                     "--scene",
                                     "Speedway",
                                     "--frames",
                                     std::to_string(frames),
                                     "--content-dir",
                                     content.string(),
                                     "--data-dir",
                                     (scratch / "data").string()};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    double megabytes = 0.0;
    int status = 0;
    if (spawned != 0) {
        error = "could not start /usr/bin/time";
    } else if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
               WEXITSTATUS(status) != 0) {
        error = "the game did not run to its end";
    } else {
        long kilobytes = 0;
        std::ifstream(report) >> kilobytes;
        megabytes = static_cast<double>(kilobytes) / 1024.0;
        if (kilobytes <= 0) {
            error = "GNU time reported no peak";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return megabytes;
}

// What the process has read of the content before a timed load.
enum class Before {
    Nothing,   // a process's first load: the catalogue file is read and indexed in it
    Again,     // the same scene loaded before: a restart, the next level
    BootMenu,  // the boot and menu scenes loaded before: the driving scene's first visit
};

// Times `scene` from `content` loaded to its first frame in a fresh engine each time, after
// what `before` says was read (untimed). Returns the played layouts built by the last load,
// or -1 after reporting a failure.
int timeLoads(benchmark::State& state, const std::filesystem::path& content,
              const std::string& scene, Before before) {
    std::unique_ptr<platform::HeadlessRuntime> runtime = runtimeFor(content);
    if (before == Before::Again) {
        runtime->engine().loadSceneNow(scene);  // as the load before a restart left it
    }
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runtime.reset();
        if (before != Before::Again) {
            platform::forgetSharedContentJson();
        }
        if (before == Before::BootMenu) {
            for (const char* earlier : {"Boot", "Menu"}) {
                runtimeFor(content)->engine().loadSceneNow(earlier);
            }
        }
        runtime = runtimeFor(content);
        state.ResumeTiming();
        if (!runtime->engine().loadSceneNow(scene)) {
            fail(state, "the " + scene + " did not load from " + content.string());
            return -1;
        }
        runtime->engine().runFrame(kFrame);
        state.PauseTiming();
        built = builtLayouts(runtime->engine());
        state.ResumeTiming();
    }
    return built;
}

void BM_SpeedwayLoadByCatalogueSize(benchmark::State& state) {
    const std::filesystem::path& content = contentFor(static_cast<int>(state.range(0)));
    const int built = timeLoads(state, content, "Speedway",
                                state.range(1) != 0 ? Before::Nothing : Before::Again);
    if (built < 0) {
        return;
    }
    std::string error;
    const double peak = peakResidentMegabytes(content, 60, error);
    if (!error.empty()) {
        fail(state, error);
        return;
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["layouts_built"] = built;
}
// Arguments: the catalogue's size (0: the shipped one) and whether the load is cold.
BENCHMARK(BM_SpeedwayLoadByCatalogueSize)
    ->ArgsProduct({{kShippedLevels, 500}, {0, 1}})
    ->ArgNames({"levels", "cold"})
    ->Unit(benchmark::kMillisecond);

// The driving scene as a game reaches it, after the boot and menu scenes: the load a
// player waits for when a level is picked from the menu.
void BM_SpeedwayFirstVisitByCatalogueSize(benchmark::State& state) {
    const int built = timeLoads(state, contentFor(static_cast<int>(state.range(0))), "Speedway",
                                Before::BootMenu);
    if (built >= 0) {
        state.counters["layouts_built"] = built;
    }
}
BENCHMARK(BM_SpeedwayFirstVisitByCatalogueSize)
    ->Arg(kShippedLevels)
    ->Arg(500)
    ->ArgName("levels")
    ->Unit(benchmark::kMillisecond);

// A launch's first scene, cold: the boot scene's services list every level, so this is
// where a game reads and indexes the catalogue file, once per run.
void BM_BootLoadByCatalogueSize(benchmark::State& state) {
    timeLoads(state, contentFor(static_cast<int>(state.range(0))), "Boot", Before::Nothing);
}
BENCHMARK(BM_BootLoadByCatalogueSize)
    ->Arg(kShippedLevels)
    ->Arg(500)
    ->ArgName("levels")
    ->Unit(benchmark::kMillisecond);

void BM_SpeedwayDrivingFrameByCatalogueSize(benchmark::State& state) {
    auto runtime = runtimeFor(contentFor(static_cast<int>(state.range(0))));
    platform::Engine& engine = runtime->engine();
    if (!engine.loadSceneNow("Speedway")) {
        fail(state, "the Speedway did not load");
        return;
    }
    const auto frame = [&] { engine.runFrame(kFrame); };
    const Drive drive = startDriving(state, engine, frame);
    if (drive.car == nullptr) {
        return;
    }
    const float topSpeed =
        measureDrivingFrames(state, *drive.car, drive.start, kFramesPerLevelDrive, frame);
    if (!wasDriving(engine, *drive.car, topSpeed, 3.0f)) {
        fail(state, "the car was not driving during the measured frames");
    }
}
BENCHMARK(BM_SpeedwayDrivingFrameByCatalogueSize)
    ->Arg(kShippedLevels)
    ->Arg(500)
    ->ArgName("levels")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
