#include "PlayerInput.h"

#include <algorithm>
#include <cmath>

namespace platform::vehicle {
namespace {

constexpr float kStickDeadZone = 0.15f;

bool eitherKey(const InputState& s, const char* a, const char* b) {
    return s.keyHeld(a) || s.keyHeld(b);
}

float outsideDeadZone(float v) {
    if (!(std::abs(v) > kStickDeadZone)) {
        return 0.0f;
    }
    const float scaled = (std::abs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
    return std::copysign(std::min(scaled, 1.0f), v);
}

}  // namespace

VehicleInput keyboardInput(const InputState& s) {
    VehicleInput in;
    in.throttle = eitherKey(s, "Up", "W") ? 1.0f : 0.0f;
    in.brake = eitherKey(s, "Down", "S") ? 1.0f : 0.0f;
    in.steer =
        (eitherKey(s, "Right", "D") ? 1.0f : 0.0f) - (eitherKey(s, "Left", "A") ? 1.0f : 0.0f);
    in.handbrake = s.keyHeld("Space");
    return in;
}

VehicleInput padInput(const InputState& s) {
    if (!s.controllerConnected) {
        return {};
    }
    VehicleInput in;
    in.throttle = s.rightTrigger;
    in.brake = s.leftTrigger;
    in.steer = outsideDeadZone(s.leftStick.x);
    in.handbrake = s.padButtonHeld("a");
    return combineInputs(in, {});  // keeps every value in its range
}

unsigned gearControlsHeld(const InputState& s) {
    unsigned held = 0;
    held |= s.keyHeld("R") ? kGearKeyReverse : 0u;
    held |= s.keyHeld("N") ? kGearKeyNeutral : 0u;
    held |= s.keyHeld("F") ? kGearKeyDrive : 0u;
    if (s.controllerConnected) {
        held |= s.padButtonHeld("leftshoulder") ? kGearShiftDown : 0u;
        held |= s.padButtonHeld("rightshoulder") ? kGearShiftUp : 0u;
    }
    return held;
}

std::optional<Gear> gearRequested(unsigned justPressed, Gear current) {
    if ((justPressed & kGearKeyReverse) != 0) {
        return Gear::Reverse;
    }
    if ((justPressed & kGearKeyNeutral) != 0) {
        return Gear::Neutral;
    }
    if ((justPressed & kGearKeyDrive) != 0) {
        return Gear::Drive;
    }
    const bool down = (justPressed & kGearShiftDown) != 0;
    const bool up = (justPressed & kGearShiftUp) != 0;
    if (down == up) {
        return std::nullopt;  // neither, or both at once
    }
    if (down) {
        return current == Gear::Drive ? Gear::Neutral : Gear::Reverse;
    }
    return current == Gear::Reverse ? Gear::Neutral : Gear::Drive;
}

}  // namespace platform::vehicle
