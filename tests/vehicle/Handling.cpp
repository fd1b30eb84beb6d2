/*
 * Measures how a car accelerates, brakes, turns and coasts by driving it frame by frame and
 * reading its speed and position. Each measurement makes its own TestCar from the given controller
 * overrides, so no state carries over between figures. The engine is started before the car is
 * launched or timed, since starting takes frames of its own. Every loop has a frame limit, so a
 * car that never reaches its target still ends the measurement.
 */
#include "Handling.h"

#include <algorithm>
#include <cmath>

#include "TestCar.h"
#include "platform/core/GameObject.h"

namespace vehicle_testing {

using platform::Gear;
using platform::VehicleInput;

namespace {
// Doubles as the result for a target that was not reached and as the starting bound for the
// minimum and maximum searches.
constexpr float kNever = 1e9f;

// Holds the car near `kmh` with the throttle alone, steering as given.
VehicleInput cruise(const TestCar& t, float kmh, float steer) {
    // Throttle grows with the shortfall: 1 km/h too slow gives 0.3, and about 3.3 km/h or more
    // gives full throttle. Above the target it is 0 with no braking, so the car slows by itself.
    const float error = kmh - std::abs(t.speedKmh());
    return {std::clamp(error * 0.3f, 0.0f, 1.0f), 0.0f, steer, false};
}
}  // namespace

float secondsToSpeed(float kmh, const json& controller) {
    TestCar t(controller);
    t.startEngine(Gear::Drive);
    t.hold({1.0f, 0.0f, 0.0f, false});
    // Read after the engine has started, so start-up time is not counted.
    const double start = t.engine().time();
    for (int i = 0; i < 3600; ++i) {
        t.frames(1);
        if (t.speedKmh() >= kmh) {
            return static_cast<float>(t.engine().time() - start);
        }
    }
    return kNever;
}

float brakingDistance(float kmh, const json& controller) {
    TestCar t(controller);
    t.startEngine(Gear::Drive);
    // The brake is held before the launch so that the first frame at speed is already a braked
    // one.
    t.hold({0.0f, 1.0f, 0.0f, false});
    t.launch(kmh);
    const platform::Vec2 from = t.position();
    for (int i = 0; i < 3600 && !t.atRest(); ++i) {
        t.frames(1);
    }
    return (t.position() - from).length();
}

float turningCircle(float kmh, const json& controller) {
    TestCar t(controller);
    t.startEngine(Gear::Drive);
    t.launch(kmh);
    // Settle into the circle, then trace one whole turn.
    for (int i = 0; i < 240; ++i) {
        t.hold(cruise(t, kmh, 1.0f));
        t.frames(1);
    }
    float minX = kNever, maxX = -kNever, minZ = kNever, maxZ = -kNever;
    float turned = 0.0f;
    float lastYaw = t.car().gameObject().rotation().yawDegrees();
    // Gives up after 120 simulated seconds.
    for (int i = 0; i < 60 * 120 && turned < 360.0f; ++i) {
        t.hold(cruise(t, kmh, 1.0f));
        t.frames(1);
        const platform::Vec2 p = t.position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y);
        maxZ = std::max(maxZ, p.y);
        const float yaw = t.car().gameObject().rotation().yawDegrees();
        float step = yaw - lastYaw;
        // Wraps the yaw change into half a turn either way. Going from 359 to 1 degrees gives
        // -358, which becomes 2 and not a nearly full turn.
        step -= 360.0f * std::round(step / 360.0f);
        turned += std::abs(step);
        lastYaw = yaw;
    }
    // Averages the path's extents along both axes: 10.2 and 9.8 metres give a diameter of 10.
    return turned < 360.0f ? kNever : ((maxX - minX) + (maxZ - minZ)) * 0.5f;
}

float coastingDeceleration(float kmh, const char* gear, const json& controller) {
    TestCar t(controller);
    // An unrecognised gear letter falls back to neutral.
    t.startEngine(platform::gearFromLetter(gear).value_or(Gear::Neutral));
    t.launch(kmh);
    t.frames(1);
    const float from = t.groundSpeed();
    t.run(0.5f);
    return (from - t.groundSpeed()) / 0.5f;
}

float coastingDistance(float kmh, const char* gear, const json& controller) {
    TestCar t(controller);
    t.startEngine(platform::gearFromLetter(gear).value_or(Gear::Neutral));
    t.launch(kmh);
    const platform::Vec2 from = t.position();
    // After five simulated minutes a car still rolling reports the distance covered so far.
    for (int i = 0; i < 60 * 300 && !t.atRest(); ++i) {
        t.frames(1);
    }
    return (t.position() - from).length();
}

float topSpeed(const char* gear, float seconds, const json& controller) {
    TestCar t(controller);
    t.startEngine(platform::gearFromLetter(gear).value_or(Gear::Drive));
    t.hold({1.0f, 0.0f, 0.0f, false});
    float top = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        t.frames(1);
        // The magnitude is taken so that reverse, where forward speed is negative, also yields a
        // top speed.
        top = std::max(top, std::abs(t.speedKmh()));
    }
    return top;
}

}  // namespace vehicle_testing
