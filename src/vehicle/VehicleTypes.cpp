/*
 * Describes the vehicle behaviours to a TypeRegistry, so that their members can be reached by text
 * name. registerVehicleTypes is the entry point and passes the same registry on to the helpers for
 * the controller and the on-screen controls. In each chain, field() ties a name to a member,
 * property() to a getter that computes the value when asked, and op() to a method. The names are
 * separate strings, so renaming a C++ member leaves its registered name as it was.
 */
#include <array>

#include "platform/core/Assets.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/Physics.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "vehicle/CameraIntro.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/ParkingGuides.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleDashboard.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {

// This specialization has to stand before any code that would instantiate EnumNames<HoldRole>,
// which is why it comes ahead of the registration functions.
template <>
struct EnumNames<HoldRole> {
    static constexpr const char* label = "HoldRole";
    // The array's size is written out, so a new role needs a larger count here as well as its
    // entry. VehicleTouchControls::currentInput() also indexes a five-element array by the role's
    // value, and that array must grow with it.
    static constexpr std::array<EnumName<HoldRole>, 5> values{{{HoldRole::Gas, "gas"},
                                                               {HoldRole::Brake, "brake"},
                                                               {HoldRole::Left, "left"},
                                                               {HoldRole::Right, "right"},
                                                               {HoldRole::Handbrake, "handbrake"}}};
};

namespace {

// Every number of the driving model has a range: wide enough for any car content may
// want, narrow enough that the model's forces and Box2D's sums stay finite.
void registerController(TypeRegistry& types) {
    using V = VehicleController;
    // Each range() names no field, so it has to stay directly behind the field it bounds. Some
    // limits mirror the driving code: wheelRadius starts at 0.01, the floor drive() uses before
    // dividing by it, and mass starts at 1 because syncMass() ignores a mass of zero or less.
    // maxSpeed is in km/h, and reverseSpeedFraction scales it: 100 with 0.3 caps reverse at 30.
    // The speed property is signed km/h, so rolling backwards at 2 m/s reads -7.2. The gear
    // property gives the letter from gearLetter(), not the enum's number.
    types.add<V>("VehicleController")
        .field("engineTorque", &V::engineTorque)
        .range(0, 1e6)
        .field("brakeTorque", &V::brakeTorque)
        .range(0, 1e6)
        .field("maxSpeed", &V::maxSpeed)
        .range(0, 1000)
        .field("fuelTankCapacity", &V::fuelTankCapacity)
        .range(0, 1e9)
        .field("fuelTank", &V::fuelTank)
        .range(0, 1e9)
        .property<bool>("engineRunning", [](const V& v) { return v.engineRunning(); })
        .field("neutralGear", &V::neutralGear)
        .field("mass", &V::mass)
        .range(1, PhysicsLimits::kMaxMass)
        .field("wheelBase", &V::wheelBase)
        .range(0, 100)
        .field("trackWidth", &V::trackWidth)
        .range(0, 100)
        .field("wheelRadius", &V::wheelRadius)
        .range(0.01, 10)
        .field("steerLock", &V::steerLock)
        .range(0, 90)
        .field("steerLockAtSpeed", &V::steerLockAtSpeed)
        .range(0, 90)
        .field("steerSpeed", &V::steerSpeed)
        .range(0, 1000)
        .field("frontGrip", &V::frontGrip)
        .range(0, 100)
        .field("rearGrip", &V::rearGrip)
        .range(0, 100)
        .field("rollingResistance", &V::rollingResistance)
        .range(0, 100)
        .field("drag", &V::drag)
        .range(0, 1e4)
        .field("engineBraking", &V::engineBraking)
        .range(0, 1e6)
        .field("reverseSpeedFraction", &V::reverseSpeedFraction)
        .range(0, 1)
        .field("throttleRise", &V::throttleRise)
        .range(0, 1000)
        .field("fuelConsumption", &V::fuelConsumption)
        .range(0, 1e6)
        .field("idleFuelConsumption", &V::idleFuelConsumption)
        .range(0, 1e6)
        .field("handbrakeTorque", &V::handbrakeTorque)
        .range(0, 1e6)
        .field("handbrakeGrip", &V::handbrakeGrip)
        .range(0, 1)
        .field("startupTime", &V::startupTime)
        .range(0, 3600)
        .field("isPlayer", &V::isPlayer)
        .field("engineSound", &V::engineSound)
        .field("startSound", &V::startSound)
        .field("thudSound", &V::thudSound)
        .field("engineVolume", &V::engineVolume)
        .range(0, 1)
        .field("thudSpeed", &V::thudSpeed)
        .range(0, 1000)
        .property<bool>("engineStarting", [](const V& v) { return v.engineStarting(); })
        .property<std::string>("gear", [](const V& v) { return std::string(gearLetter(v.gear())); })
        .property<float>("speed", [](const V& v) { return v.forwardSpeed(); })
        .property<float>("steerAngle", [](const V& v) { return v.steerAngle(); })
        .property<float>("throttle", [](const V& v) { return v.appliedThrottle(); })
        .property<float>("revs", [](const V& v) { return v.revs(); })
        .property<bool>("squealing", [](const V& v) { return v.squealing(); })
        .op("StartEngine", &V::StartEngine)
        .op("KillEngine", &V::KillEngine)
        .op("GearDrive", &V::GearDrive)
        .op("GearNeutral", &V::GearNeutral)
        .op("GearReverse", &V::GearReverse);
}

void registerControls(TypeRegistry& types) {
    // The role decides which slot of currentInput() the button fills; two buttons with the same
    // role act as one, held while either is pressed.
    types.add<HoldButton>("HoldButton").field("role", &HoldButton::role);
    // rotation has only a getter here, so it can be read by name but not set. The wheel's steering
    // reaches the car through combineInputs(), where it beats the left and right buttons only when
    // it is turned further than they steer.
    types.add<SteeringWheelControl>("SteeringWheelControl")
        .field("maxRotation", &SteeringWheelControl::maxRotation)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("marker", &SteeringWheelControl::marker)
        .property<float>("rotation", [](const SteeringWheelControl& w) { return w.rotation(); });
    types.add<JoystickControl>("JoystickControl")
        .field("deadZone", &JoystickControl::deadZone)
        .field("knob", &JoystickControl::knob);
    // An empty modeGroups makes groupFor() use this object's children by index instead, so child
    // order then matters. Once the list has entries, a mode beyond its end has no group and gives
    // no input. With keyStrip unset the on-screen controls stay up for every input device while
    // there is a car. update() rewrites onScreenControlsShown, so a value set by name lasts only
    // until then.
    types.add<VehicleTouchControls>("VehicleTouchControls")
        .field("modeGroups", &VehicleTouchControls::modeGroups)
        .field("tiltRange", &VehicleTouchControls::tiltRange)
        .field("keyStrip", &VehicleTouchControls::keyStrip)
        .field("padStrip", &VehicleTouchControls::padStrip)
        .field("pointerOnly", &VehicleTouchControls::pointerOnly)
        .field("onScreenControlsShown", &VehicleTouchControls::onScreenControlsShown)
        .op("SelectMode", &VehicleTouchControls::SelectMode);
}

}  // namespace

void registerVehicleTypes(TypeRegistry& types) {
    registerController(types);
    // Registered by name alone, with no fields: the player's car is searched for at each call
    // rather than stored.
    types.add<VehicleRegistry>("VehicleRegistry");
    types.add<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("smoothTime", &FollowCamera::smoothTime)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("maxLookAhead", &FollowCamera::maxLookAhead)
        .field("rotateWithTarget", &FollowCamera::rotateWithTarget)
        .field("rotationSmoothTime", &FollowCamera::rotationSmoothTime)
        .field("zoomOut", &FollowCamera::zoomOut)
        .field("zoomOutSpeed", &FollowCamera::zoomOutSpeed)
        .field("snapOnStart", &FollowCamera::snapOnStart)
        .property<float>("shakeAmplitude", [](const FollowCamera& c) { return c.shakeAmplitude(); })
        .field("framing", &FollowCamera::framing);
    // from may be left null, which skips the intro. running and elapsed are the intro's own
    // progress, there to be read; Skip is the way to end the shot early, and it gives the camera
    // back to the follow camera.
    types.add<CameraIntro>("CameraIntro")
        .field("from", &CameraIntro::from)
        .field("holdSeconds", &CameraIntro::holdSeconds)
        .field("travelSeconds", &CameraIntro::travelSeconds)
        .field("running", &CameraIntro::running)
        .field("elapsed", &CameraIntro::elapsed)
        .op("Skip", &CameraIntro::Skip);
    types.add<ParkingGuides>("ParkingGuides")
        .field("vehicle", &ParkingGuides::vehicle)
        .field("left", &ParkingGuides::left)
        .field("right", &ParkingGuides::right)
        .field("length", &ParkingGuides::length)
        .field("maxSpeed", &ParkingGuides::maxSpeed)
        .field("forwardColor", &ParkingGuides::forwardColor)
        .field("reverseColor", &ParkingGuides::reverseColor)
        .field("aidsOn", &ParkingGuides::aidsOn)
        .field("shown", &ParkingGuides::shown)
        .field("reversing", &ParkingGuides::reversing);
    registerControls(types);
    using D = VehicleDashboard;
    // The widget fields may stay unset, since update() checks each for null before using it. The
    // Shown fields are its results: gearShown, engineShown and speedShown are overwritten on every
    // update that finds a car. neutralHintShown is also read back, so once true it holds until a
    // gear is selected or the engine is off. neutralHintDelay is in the unit of the engine's
    // deltaTime(), and at zero the hint appears on the first update in neutral with the engine on,
    // even without throttle.
    types.add<D>("VehicleDashboard")
        .field("engineButton", &D::engineButton)
        .field("startLabel", &D::startLabel)
        .field("startingLabel", &D::startingLabel)
        .field("runningLabel", &D::runningLabel)
        .field("driveButton", &D::driveButton)
        .field("neutralButton", &D::neutralButton)
        .field("reverseButton", &D::reverseButton)
        .field("gearText", &D::gearText)
        .field("speedText", &D::speedText)
        .field("neutralHint", &D::neutralHint)
        .field("neutralHintDelay", &D::neutralHintDelay)
        .field("gearShown", &D::gearShown)
        .field("engineShown", &D::engineShown)
        .field("speedShown", &D::speedShown)
        .field("neutralHintShown", &D::neutralHintShown);
}

}  // namespace platform
