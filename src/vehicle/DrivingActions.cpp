#include "vehicle/DrivingActions.h"

namespace platform {
namespace {

constexpr InputAction kDrivingActions[] = {
    {"Throttle", "Gas", "W", "Up", "righttrigger"},
    {"Brake", "Brake / reverse", "S", "Down", "lefttrigger"},
    {"SteerLeft", "Steer left", "A", "Left", "leftx-"},
    {"SteerRight", "Steer right", "D", "Right", "leftx+"},
    {"Handbrake", "Handbrake", "Space", "", "a"},
    {"StartEngine", "Start engine", "E", "", "y"},
    {"GearDrive", "Gear D", "F", "", ""},
    {"GearNeutral", "Gear N", "N", "", ""},
    {"GearReverse", "Gear R", "R", "", ""},
    {"ShiftDown", "Shift down", "", "", "leftshoulder"},
    {"ShiftUp", "Shift up", "", "", "rightshoulder"},
    {"Pause", "Pause", "Escape", "", "start"},
    {"Restart", "Restart", "Backspace", "", "back"},
    {"ParkingAids", "Parking aids", "G", "", ""},
    {"Ghost", "Ghost", "H", "", ""},
    {"WatchReplay", "Watch replay", "V", "", ""},
};

}  // namespace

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
