#pragma once
// The player's keyboard and game controller as driving input, from what InputState says
// is held and what the player bound to each driving control (vehicle/DrivingActions.h).
// Pure functions of the two, so tests set keys and bindings and read the result.
//
// Defaults: W or Up throttle, S or Down brake, A or Left and D or Right steer, Space the
// handbrake; R reverse, N neutral, F drive (D steers, so drive has the next key over).
// Controller: the left stick steers (with a dead zone), the right trigger is the throttle,
// the left trigger the brake, "a" the handbrake; the shoulder buttons shift down
// ("leftshoulder": D, N, R) and up ("rightshoulder": R, N, D).

#include <optional>

#include "platform/core/InputBindings.h"
#include "platform/core/InputState.h"
#include "vehicle/VehicleController.h"

namespace platform::vehicle {

VehicleInput keyboardInput(const InputState& state, const InputBindings& bindings);
/// Nothing when no controller is connected.
VehicleInput padInput(const InputState& state, const InputBindings& bindings);

/// The gear controls held now, one bit each.
enum GearControl : unsigned {
    kGearKeyReverse = 1u << 0,
    kGearKeyNeutral = 1u << 1,
    kGearKeyDrive = 1u << 2,
    kGearShiftDown = 1u << 3,
    kGearShiftUp = 1u << 4,
};
unsigned gearControlsHeld(const InputState& state, const InputBindings& bindings);

/// The gear that controls just pressed (held now, not before) select from `current`, or
/// nothing. A direct key wins over a shift.
std::optional<Gear> gearRequested(unsigned justPressed, Gear current);

}  // namespace platform::vehicle
