#pragma once
// Driving the game's real driving scene in a benchmark: starting the first level with the
// player's car in drive, and putting the car back at its start (outside the timing) before
// it reaches a wall or runs dry, so every measured frame is a driving frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace bench {

struct StartPose {
    platform::Vec3 position;
    platform::Quat rotation;
};

inline void putBack(platform::VehicleController& car, const StartPose& start) {
    car.fuelTank = car.fuelTankCapacity;
    car.gameObject().setPosition(start.position);
    car.gameObject().setRotation(start.rotation);
    if (platform::RigidBody* body = car.rigidBody()) {
        body->setVelocity({});
        body->setAngularVelocity(0.0f);
    }
}

// At half throttle the first level's car stays clear of its walls and parked cars this
// long.
constexpr int kFramesPerLevelDrive = 240;

struct Drive {
    platform::VehicleController* car = nullptr;  // null when the level could not be driven
    StartPose start;                             // where the level put the car
};

/// Starts the level of the loaded driving scene, starts the engine and holds half throttle
/// in drive, running `frame` past the engine's start-up. Skips the benchmark with the
/// reason when there is no car to drive.
inline Drive startDriving(benchmark::State& state, platform::Engine& engine,
                          const std::function<void()>& frame) {
    frame();
    auto* manager = engine.findObjectOfType<GameManager>();
    if (manager == nullptr) {
        state.SkipWithError("the driving scene has no GameManager");
        return {};
    }
    manager->StartGame();
    manager->StartEngine();
    frame();
    platform::VehicleController* car = platform::VehicleRegistry::findActivePlayerVehicle(engine);
    if (car == nullptr) {
        state.SkipWithError("the driving scene has no player car");
        return {};
    }
    const StartPose start{car->gameObject().position(), car->gameObject().rotation()};
    // The game's StartEngine selects neutral, as seen by the frame after it; drive is
    // selected once that frame has run.
    car->setGear(platform::Gear::Drive);
    car->setHeldInput(platform::VehicleInput{0.5f, 0.0f, 0.0f, false});
    // Past the engine's start-up (0.8 s), so every measured frame drives.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    return {car, start};
}

/// The benchmark's timed loop over `frame` while `car` drives; every `framesPerDrive` frames
/// the car is put back at `start` at rest, outside the timing. Returns the top forward speed
/// seen, for the run to check that it was driving.
inline float measureDrivingFrames(benchmark::State& state, platform::VehicleController& car,
                                  const StartPose& start, int framesPerDrive,
                                  const std::function<void()>& frame) {
    float topSpeed = 0.0f;
    int framesThisDrive = 0;
    for (auto _ : state) {
        frame();
        if (++framesThisDrive == framesPerDrive) {
            state.PauseTiming();
            topSpeed = std::max(topSpeed, std::abs(car.forwardSpeed()));
            putBack(car, start);
            framesThisDrive = 0;
            state.ResumeTiming();
        }
    }
    return std::max(topSpeed, std::abs(car.forwardSpeed()));
}

/// True when the measured frames were driving frames: a car standing still (or a paused
/// game) would make a flattering, meaningless figure.
inline bool wasDriving(const platform::Engine& engine, const platform::VehicleController& car,
                       float topSpeed, float atLeast) {
    return car.engineRunning() && engine.timeScale() == 1.0f && topSpeed >= atLeast;
}

}  // namespace bench
