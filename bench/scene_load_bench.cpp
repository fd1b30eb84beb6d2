// Loading each scene file of the content folder up to its first frame: reading and
// parsing the file, building its objects (prefabs included), activating them and running
// the first frame, which starts every behaviour. What a player waits for between scenes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchSupport.h"
#include "app/GameContent.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headless/HeadlessRuntime.h"

namespace bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<platform::HeadlessRuntime> preparedRuntime() {
    auto runtime = std::make_unique<platform::HeadlessRuntime>();
    kerbside::setupGame(runtime->engine(), contentDirectory());
    return runtime;
}

// How much of the content the process has parsed before the measured load.
enum class Warmth {
    Cold,      // nothing: the first load of the process (`kerbside --scene NAME`)
    FromMenu,  // the boot and menu scenes' files: a scene's first visit in a game
    Repeated,  // everything, from the load before: a level restarted, the menu reopened
};

// Untimed: parses the files of the scenes a game passes through before `scene`.
void warmAsFromMenu() {
    for (const char* before : {"Boot", "Menu"}) {
        auto runtime = preparedRuntime();
        runtime->engine().loadSceneNow(before);
    }
}

void loadToFirstFrame(benchmark::State& state, const std::string& scene, Warmth warmth) {
    std::string lastError;
    platform::log::ScopedSink capture([&](platform::log::Level level, std::string_view message) {
        if (level == platform::log::Level::Error) {
            lastError = message;
        }
    });
    std::unique_ptr<platform::HeadlessRuntime> runtime;
    try {
        runtime = preparedRuntime();
    } catch (const platform::ContentError& e) {
        fail(state, std::string("the content folder is broken: ") + e.what());
        return;
    }
    for (auto _ : state) {
        // A fresh engine each time, so a scene replacing itself does not also pay for
        // the unload and no engine state is left warm by the load before.
        state.PauseTiming();
        runtime.reset();
        runtime = preparedRuntime();
        if (warmth != Warmth::Repeated) {
            platform::forgetSharedContentJson();
        }
        if (warmth == Warmth::FromMenu) {
            warmAsFromMenu();
        }
        state.ResumeTiming();
        if (!runtime->engine().loadSceneNow(scene)) {
            // A scene the headless game cannot run (one that needs the desktop's types)
            // is reported in the table but does not fail the run.
            state.SkipWithError(("cannot be loaded headless: " + lastError).c_str());
            break;
        }
        runtime->engine().runFrame(kFrame);
    }
    // The timer stopped with the loop; the last scene's unload is not measured.
    runtime.reset();
}

}  // namespace

std::vector<std::string> sceneNames() {
    std::vector<std::string> scenes;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(contentDirectory() / "scenes", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            scenes.push_back(entry.path().stem().string());
        }
    }
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

void registerSceneLoadBenchmarks() {
    for (const std::string& scene : sceneNames()) {
        benchmark::RegisterBenchmark(
            ("BM_SceneLoadToFirstFrame/" + scene).c_str(),
            [scene](benchmark::State& state) { loadToFirstFrame(state, scene, Warmth::Repeated); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("BM_SceneLoadColdToFirstFrame/" + scene).c_str(),
            [scene](benchmark::State& state) { loadToFirstFrame(state, scene, Warmth::Cold); })
            ->Unit(benchmark::kMillisecond);
    }
    // The driving scene as a game first reaches it: after the boot and menu scenes.
    benchmark::RegisterBenchmark(
        "BM_SceneLoadFirstVisitToFirstFrame/Speedway",
        [](benchmark::State& state) { loadToFirstFrame(state, "Speedway", Warmth::FromMenu); })
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
