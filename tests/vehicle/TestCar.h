#pragma once
// One car from the Car prefab on a fresh headless engine, with a scene registry, driven by
// held input in 60 Hz frames. The handling measurements (Handling.h), the tests and the
// figures program all drive it the same way.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace vehicle_testing {

using nlohmann::json;

inline constexpr float kFrame = 1.0f / 60.0f;

class TestCar {
  public:
    /// `controller` overrides the prefab's VehicleController fields; `extraObjects` is a
    /// JSON list of more scene objects (walls, cones, UI).
    explicit TestCar(const json& controller = json::object(),
                     const json& extraObjects = json::array());

    platform::Engine& engine() { return runtime_->engine(); }
    platform::HeadlessRuntime& runtime() { return *runtime_; }
    platform::VehicleController& car() { return *car_; }

    void frames(int n);
    void run(float seconds);
    void hold(const platform::VehicleInput& input) { car_->setHeldInput(input); }
    /// Starts the engine and runs until it runs, in `gear`.
    void startEngine(platform::Gear gear = platform::Gear::Drive);
    /// Sets the car going straight ahead at `kmh` (negative: backwards).
    void launch(float kmh);

    float speedKmh() const;     ///< signed, along the car
    float groundSpeed() const;  ///< m/s, any direction
    platform::Vec2 position() const;
    bool atRest() const;

  private:
    std::unique_ptr<platform::HeadlessRuntime> runtime_;
    platform::VehicleController* car_ = nullptr;
};

/// Builds a scene from its objects into the engine (the loader's staging path).
void buildScene(platform::Engine& engine, const json& objects);

}  // namespace vehicle_testing
