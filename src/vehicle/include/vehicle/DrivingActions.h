#pragma once
// The driving scene's controls, one table for the car (PlayerInput), the driving scene's
// buttons and hints (by id, through Engine::bindings()) and the remapping screen, which is
// why it lives in this package: the game's driving and front-end folders both see it.
// The defaults are the keys the game has always used.

#include <span>

#include "platform/core/InputBindings.h"

namespace platform {

enum class DrivingAction {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    StartEngine,
    GearDrive,
    GearNeutral,
    GearReverse,
    ShiftDown,
    ShiftUp,
    Pause,
    Restart,
    ParkingAids,
    Ghost,
    WatchReplay,
};

/// Every driving control, in DrivingAction order.
std::span<const InputAction> drivingActions();
const InputAction& drivingAction(DrivingAction action);

/// Makes the engine's bindings know the driving controls (again is harmless).
void addDrivingActions(InputBindings& bindings);

}  // namespace platform
