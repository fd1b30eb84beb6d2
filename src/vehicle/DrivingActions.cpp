/*
 * Holds the fixed table of driving actions, each with an id, a translatable label, its keys and
 * its gamepad control. The same table is handed out whole, looked up by enum value, and added to
 * the input bindings.
 */
#include "vehicle/DrivingActions.h"

#include "platform/core/Tr.h"

namespace platform {
namespace {

// The row order must match the DrivingAction enum, because drivingAction() uses the enum value as
// the index; insert or move a row only together with its enumerator.
constexpr InputAction kDrivingActions[] = {
    {"Throttle", tr("Gas"), "W", "Up", "righttrigger"},
    {"Brake", tr("Brake / reverse"), "S", "Down", "lefttrigger"},
    {"SteerLeft", tr("Steer left"), "A", "Left", "leftx-"},
    {"SteerRight", tr("Steer right"), "D", "Right", "leftx+"},
    {"Handbrake", tr("Handbrake"), "Space", "", "a"},
    {"StartEngine", tr("Start engine"), "E", "", "y"},
    {"GearDrive", tr("Gear D"), "F", "", ""},
    {"GearNeutral", tr("Gear N"), "N", "", ""},
    {"GearReverse", tr("Gear R"), "R", "", ""},
    {"ShiftDown", tr("Shift down"), "", "", "leftshoulder"},
    {"ShiftUp", tr("Shift up"), "", "", "rightshoulder"},
    {"Pause", tr("Pause"), "Escape", "", "start"},
    {"Restart", tr("Restart"), "Backspace", "", "back"},
    {"ParkingAids", tr("Parking aids"), "G", "", ""},
    {"Ghost", tr("Ghost"), "H", "", ""},
    {"WatchReplay", tr("Watch replay"), "V", "", ""},
};

}  // namespace

// The span views a table of static lifetime, so callers may keep it.
std::span<const InputAction> drivingActions() {
    return kDrivingActions;
}

const InputAction& drivingAction(DrivingAction action) {
    return kDrivingActions[static_cast<std::size_t>(action)];
}

void addDrivingActions(InputBindings& bindings) {
    bindings.addActions(kDrivingActions);
}

}  // namespace platform
