#pragma once
// The vehicle package's registration: its component types for scene files, and its
// operations for the automation driver.

namespace platform {

class TypeRegistry;
class AutomationSession;

/// Registers VehicleController, VehicleRegistry, FollowCamera, VehicleTouchControls,
/// HoldButton, SteeringWheelControl and JoystickControl with their fields and operations
/// (VehicleController: StartEngine, KillEngine, GearDrive, GearNeutral, GearReverse;
/// VehicleTouchControls: SelectMode with the mode number).
/// Call it at start-up, after the engine's own types and before any scene loads.
void registerVehicleTypes(TypeRegistry& types);

/// Replaces the session's placeholder "input" and "gear" operations and its
/// "controlMode" state field with the vehicle package's:
///   input  any of throttle (0..1), brake (0..1), steer (-1..1), handbrake (bool): holds
///          those values on the player's vehicle until changed (the others keep theirs);
///          answers the whole held input
///   gear   gear: "R", "N" or "D"; answers the gear now selected
///   controlMode  the mobile control mode in force (0..3)
/// Both operations need a started game and an active player vehicle; a bad or unknown
/// argument changes nothing and answers an error.
void registerVehicleAutomation(AutomationSession& session);

}  // namespace platform
