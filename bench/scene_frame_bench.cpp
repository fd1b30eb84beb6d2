// One headless frame of the game's real scenes: the driving scene while the player drives
// its first level (physics, behaviours, scheduled calls and tasks of the whole level set),
// and every scene of the content folder left idle after it has settled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchDriving.h"
#include "BenchSupport.h"
#include "app/GameContent.h"
#include "platform/core/Application.h"
#include "platform/core/DisplaySettings.h"
#include "platform/core/UiLayout.h"
#include "platform/headless/HeadlessRuntime.h"

namespace bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames an idle scene runs before it is measured: its entrance animations and first
// scheduled calls are over.
constexpr int kSettleFrames = 300;

std::unique_ptr<platform::HeadlessRuntime> sceneRuntime(benchmark::State& state,
                                                        const std::string& scene) {
    auto runtime = std::make_unique<platform::HeadlessRuntime>();
    try {
        kerbside::setupGame(runtime->engine(), contentDirectory());
    } catch (const std::exception& e) {
        fail(state, std::string("the content did not load: ") + e.what());
        return nullptr;
    }
    if (!runtime->engine().loadSceneNow(scene)) {
        state.SkipWithError(("the scene " + scene + " cannot be loaded headless").c_str());
        return nullptr;
    }
    return runtime;
}

void BM_SpeedwayDrivingFrame(benchmark::State& state) {
    auto runtime = sceneRuntime(state, "Speedway");
    if (runtime == nullptr) {
        return;
    }
    platform::Engine& engine = runtime->engine();
    const auto frame = [&] { engine.runFrame(kFrame); };
    const Drive drive = startDriving(state, engine, frame);
    if (drive.car == nullptr) {
        return;
    }
    platform::VehicleController* car = drive.car;
    const float topSpeed =
        measureDrivingFrames(state, *car, drive.start, kFramesPerLevelDrive, frame);
    if (!wasDriving(engine, *car, topSpeed, 3.0f)) {
        fail(state, "the car was not driving during the measured frames");
        return;
    }
    state.counters["top_kmh"] = topSpeed;
}
BENCHMARK(BM_SpeedwayDrivingFrame)->Unit(benchmark::kMicrosecond);

// Runs the frames after which a scene's entrance animations and first calls are over.
void settle(platform::Engine& engine) {
    for (int i = 0; i < kSettleFrames; ++i) {
        engine.runFrame(kFrame);
    }
}

void idleFrame(benchmark::State& state, const std::string& scene) {
    auto runtime = sceneRuntime(state, scene);
    if (runtime == nullptr) {
        return;
    }
    platform::Engine& engine = runtime->engine();
    settle(engine);
    for (auto _ : state) {
        engine.runFrame(kFrame);
    }
    // A scene that moved on by itself was not idle: its figure would include a load.
    if (engine.activeSceneName() != scene) {
        fail(state, "the scene left for " + engine.activeSceneName() + " on its own");
    }
}

// The UI layout of a settled scene for a 1280 x 720 window at an interface scale in percent:
// what the desktop renderer and the input router compute every frame. Above 100 % the
// panels of each screen are fitted to their room.
void BM_UiLayout(benchmark::State& state, const std::string& scene) {
    auto runtime = sceneRuntime(state, scene);
    if (runtime == nullptr) {
        return;
    }
    platform::Engine& engine = runtime->engine();
    settle(engine);
    platform::DisplaySettings display;
    display.uiScale = static_cast<float>(state.range(0)) / 100.0f;
    engine.app().applyDisplay(display);
    std::size_t nodes = 0;
    for (auto _ : state) {
        const auto laid = platform::ui::layoutUi(engine, 1280, 720);
        nodes = laid.size();
        benchmark::DoNotOptimize(laid.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK_CAPTURE(BM_UiLayout, Menu, std::string("Menu"))
    ->Arg(100)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UiLayout, Speedway, std::string("Speedway"))
    ->Arg(100)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

void registerSceneIdleBenchmarks() {
    for (const std::string& scene : sceneNames()) {
        benchmark::RegisterBenchmark(("BM_SceneIdleFrame/" + scene).c_str(),
                                     [scene](benchmark::State& state) { idleFrame(state, scene); })
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace bench
