/*
 * Sets up a headless engine with one car and steps it in fixed frames for the handling
 * measurements. The constructor registers the vehicle types, loads the scene through buildScene
 * and then finds the car, in that order, because each step relies on the one before. Input stays
 * held across frames, while launch writes the body's velocity directly.
 */
#include "TestCar.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/SceneLoader.h"
#include "vehicle/VehicleAutomation.h"

namespace vehicle_testing {

using platform::Vec3;

// A failed build is aborted before the exception is passed on, so staging is not left open and the
// caller sees the original error.
void buildScene(platform::Engine& engine, const json& objects) {
    engine.beginStaging();
    try {
        platform::SceneLoader::buildFromText(engine, json{{"objects", objects}}.dump(),
                                             "test scene");
    } catch (...) {
        engine.abortStaging();
        throw;
    }
    engine.commitStaging();
}

TestCar::TestCar(const json& controller, const json& extraObjects) {
    platform::HeadlessOptions options;
    options.contentDirectory = KERBSIDE_CONTENT_DIR;
    runtime_ = std::make_unique<platform::HeadlessRuntime>(options);
    platform::registerVehicleTypes(engine().types());
    json car = {{"prefab", "Car"}, {"name", "Car"}};
    // With no overrides the entry is left out and the prefab's own values apply.
    if (!controller.empty()) {
        car["override"] = {{"", {{"VehicleController", controller}}}};
    }
    json objects =
        json::array({car, {{"name", "Vehicles"}, {"components", {{{"type", "VehicleRegistry"}}}}}});
    for (const auto& o : extraObjects) {
        objects.push_back(o);
    }
    buildScene(engine(), objects);
    car_ = engine().findByPath("/Car")->getComponent<platform::VehicleController>();
    if (car_ == nullptr) {
        throw std::logic_error("the Car prefab has no VehicleController");
    }
    frames(1);
}

void TestCar::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine().runFrame(kFrame);
    }
}

void TestCar::run(float seconds) {
    // Rounds up to whole frames, with a little slack for float error: 0.5 seconds is 30 frames
    // even if the division lands just above 30, while 0.51 gives 31.
    frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}

void TestCar::startEngine(platform::Gear gear) {
    car_->StartEngine();
    // Waits at most 600 frames, ten seconds; the gear is set afterwards in either case.
    for (int i = 0; i < 600 && !car_->engineRunning(); ++i) {
        frames(1);
    }
    car_->setGear(gear);
}

void TestCar::launch(float kmh) {
    // Replaces the whole velocity, sideways motion included, but leaves the spin alone. 36 km/h
    // becomes 10 m/s.
    car_->rigidBody()->setVelocity(car_->gameObject().forward() * (kmh / 3.6f));
}

float TestCar::speedKmh() const {
    return car_->forwardSpeed();
}

float TestCar::groundSpeed() const {
    const Vec3 v = car_->rigidBody()->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

platform::Vec2 TestCar::position() const {
    return car_->gameObject().position().ground();
}

bool TestCar::atRest() const {
    // Compares with exact zero, so a car still creeping or turning slightly is not at rest.
    return car_->rigidBody()->velocity() == Vec3{} && car_->rigidBody()->angularVelocity() == 0.0f;
}

}  // namespace vehicle_testing
