// One headless frame of the driving scene (built in code, as the tests build it) with the
// player's car under full throttle: the cost the game pays every frame while driving.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchDriving.h"
#include "BenchSupport.h"
#include "DrivingScene.h"
#include "app/GameRegistration.h"
#include "driving/GameManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Physics.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_DrivingFrame(benchmark::State& state) {
    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    registerGameBehaviours(engine.types());
    engine.assets().add<platform::AudioClip>("Click");
    engine.assets().add<platform::AudioClip>("Music");
    testing_support::DrivingScene scene;
    scene.registerWith(engine);
    if (!engine.loadSceneNow("Speedway")) {
        bench::fail(state, "the driving scene did not load");
        return;
    }
    engine.runFrame(kFrame);
    scene.manager->StartGame();
    platform::VehicleController* car = scene.car();
    if (car == nullptr) {
        bench::fail(state, "the driving scene has no player car");
        return;
    }
    car->setGear(platform::Gear::Drive);
    car->StartEngine();
    car->setHeldInput(platform::VehicleInput{1.0f, 0.0f, 0.0f, false});
    // Past the engine's start-up, so every measured frame drives.
    for (int i = 0; i < 120; ++i) {
        engine.runFrame(kFrame);
    }

    // A drive this long reaches top speed from rest, so the measured frames mix
    // accelerating and cruising; then the car is back at rest where the scene starts it.
    constexpr int kFramesPerDrive = 600;
    const bench::StartPose start{{0, 0, 0}, platform::Quat::euler({0, 0, 0})};
    const float topSpeed = bench::measureDrivingFrames(state, *car, start, kFramesPerDrive,
                                                       [&] { engine.runFrame(kFrame); });
    if (!bench::wasDriving(engine, *car, topSpeed, 10.0f)) {
        bench::fail(state, "the car was not driving during the measured frames");
        return;
    }
    state.counters["top_kmh"] = topSpeed;
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
