// One headless frame of the driving scene (built in code, as the tests build it) with the
// player's car under full throttle: the cost the game pays every frame while driving.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "DrivingScene.h"
#include "data/GameRegistration.h"
#include "driving/GameManager.h"
#include "platform/Assets.h"
#include "platform/HeadlessRuntime.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A drive this long reaches top speed from rest, so the measured frames mix accelerating
// and cruising. Then the car is put back at rest, outside the timing, before it leaves the
// level or runs dry and the frames stop being driving frames.
constexpr int kFramesPerDrive = 600;

void putBackAtStart(platform::VehicleController& car) {
    car.fuelTank = car.fuelTankCapacity;
    car.gameObject().setPosition({0, 0, 0});
    car.gameObject().setEulerAngles({0, 0, 0});
    if (platform::RigidBody* body = car.rigidBody()) {
        body->setVelocity({});
        body->setAngularVelocity(0.0f);
    }
}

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

    float topSpeed = 0.0f;
    int framesThisDrive = 0;
    for (auto _ : state) {
        engine.runFrame(kFrame);
        if (++framesThisDrive == kFramesPerDrive) {
            state.PauseTiming();
            topSpeed = std::fmax(topSpeed, car->forwardSpeed());
            putBackAtStart(*car);
            framesThisDrive = 0;
            state.ResumeTiming();
        }
    }
    topSpeed = std::fmax(topSpeed, car->forwardSpeed());
    // A car standing still would make a flattering and meaningless figure.
    if (!car->engineRunning() || engine.timeScale() != 1.0f || topSpeed < 10.0f) {
        bench::fail(state, "the car was not driving during the measured frames");
        return;
    }
    state.counters["top_kmh"] = topSpeed;
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
