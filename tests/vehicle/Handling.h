#pragma once
// Handling figures of a car, measured on the real physics in simulated time: what the
// driving tests assert on and what the figures program prints.

#include <nlohmann/json.hpp>

namespace vehicle_testing {

using nlohmann::json;

/// Seconds of game time from rest to `kmh` at full throttle in drive (the engine already
/// running); a large number when it never gets there within a minute.
float secondsToSpeed(float kmh, const json& controller = json::object());

/// Metres from the moment the brake is pressed fully at `kmh` until the car is at rest.
float brakingDistance(float kmh, const json& controller = json::object());

/// Diameter in metres of the circle the car's centre drives at full right lock, held at
/// `kmh` by a cruise control on the throttle.
float turningCircle(float kmh, const json& controller = json::object());

/// Deceleration (m/s^2) over the first half second of coasting from `kmh` with no
/// input, the engine running in the given gear letter.
float coastingDeceleration(float kmh, const char* gear, const json& controller = json::object());

/// Metres the car coasts from `kmh` with no input until at rest, the engine running in the
/// given gear letter.
float coastingDistance(float kmh, const char* gear, const json& controller = json::object());

/// The highest speed (km/h, as a magnitude) reached in `seconds` of full throttle in the
/// given gear letter ("D" or "R").
float topSpeed(const char* gear, float seconds, const json& controller = json::object());

}  // namespace vehicle_testing
