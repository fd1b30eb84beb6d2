/*
 * Reads the keys and controller inputs the player has bound and turns them into a VehicleInput or
 * a gear choice. Keyboard and controller give separate inputs for the caller to combine. For
 * gears, the caller compares the mask from gearControlsHeld() with its previous one and passes the
 * new bits to gearRequested(), since nothing is remembered here.
 */
#include "PlayerInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/PhysicalKeys.h"
#include "vehicle/DrivingActions.h"

namespace platform::vehicle {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Stretches what lies beyond the dead zone over the full range, so the value grows from 0 instead
// of jumping to 0.15: 0.575 becomes 0.5 and 1 stays 1. The sign is kept, and NaN reads as 0.
float outsideDeadZone(float v) {
    if (!(std::abs(v) > kStickDeadZone)) {
        return 0.0f;
    }
    const float scaled = (std::abs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
    return std::copysign(std::min(scaled, 1.0f), v);
}

bool keyHeld(const InputState& s, const InputBindings& b, DrivingAction action) {
    const InputAction& a = drivingAction(action);
    for (BindingSlot slot : {BindingSlot::Key, BindingSlot::AltKey}) {
        const std::string_view key = b.boundName(a, slot);
        // An empty name means the slot has no key bound, so it is skipped.
        if (!key.empty() && s.keyHeld(key)) {
            return true;
        }
    }
    return false;
}

float keyAmount(const InputState& s, const InputBindings& b, DrivingAction action) {
    return keyHeld(s, b, action) ? 1.0f : 0.0f;
}

// A stick direction has a dead zone so a stick at rest steers nothing; buttons and
// triggers read as they are.
float padAmount(const InputState& s, const InputBindings& b, DrivingAction action) {
    const std::string_view input = b.boundName(drivingAction(action), BindingSlot::Pad);
    const float v = padInputAmount(s, input);
    return input.starts_with("leftx") ? outsideDeadZone(v) : v;
}

}  // namespace

VehicleInput keyboardInput(const InputState& s, const InputBindings& b) {
    VehicleInput in;
    in.throttle = keyAmount(s, b, DrivingAction::Throttle);
    in.brake = keyAmount(s, b, DrivingAction::Brake);
    // Right is positive, and holding both sides cancels to 0.
    in.steer =
        keyAmount(s, b, DrivingAction::SteerRight) - keyAmount(s, b, DrivingAction::SteerLeft);
    in.handbrake = keyHeld(s, b, DrivingAction::Handbrake);
    return in;
}

VehicleInput padInput(const InputState& s, const InputBindings& b) {
    if (!s.controllerConnected) {
        return {};
    }
    VehicleInput in;
    in.throttle = padAmount(s, b, DrivingAction::Throttle);
    in.brake = padAmount(s, b, DrivingAction::Brake);
    in.steer =
        padAmount(s, b, DrivingAction::SteerRight) - padAmount(s, b, DrivingAction::SteerLeft);
    // The handbrake is on or off, so an analogue control counts once past halfway.
    in.handbrake = padAmount(s, b, DrivingAction::Handbrake) > 0.5f;
    return combineInputs(in, {});  // keeps every value in its range
}

// Key and controller share one bit per control, so pressing one while the other is held does not
// show up as a new press.
unsigned gearControlsHeld(const InputState& s, const InputBindings& b) {
    auto held = [&](DrivingAction a) { return keyHeld(s, b, a) || padAmount(s, b, a) > 0.5f; };
    unsigned out = 0;
    out |= held(DrivingAction::GearReverse) ? kGearKeyReverse : 0u;
    out |= held(DrivingAction::GearNeutral) ? kGearKeyNeutral : 0u;
    out |= held(DrivingAction::GearDrive) ? kGearKeyDrive : 0u;
    out |= held(DrivingAction::ShiftDown) ? kGearShiftDown : 0u;
    out |= held(DrivingAction::ShiftUp) ? kGearShiftUp : 0u;
    return out;
}

// Several direct keys at once resolve in the order reverse, neutral, drive; current matters only
// to the shifts.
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
        // Shifts move one place and stop at the ends: down from Drive gives Neutral, and down from
        // Reverse stays in Reverse.
        return current == Gear::Drive ? Gear::Neutral : Gear::Reverse;
    }
    return current == Gear::Reverse ? Gear::Neutral : Gear::Drive;
}

}  // namespace platform::vehicle
