#include <array>

#include "platform/core/Assets.h"
#include "platform/core/EngineCodecs.h"
#include "vehicle/CameraIntro.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/ParkingGuides.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleDashboard.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {

template <>
struct EnumNames<HoldRole> {
    static constexpr const char* label = "HoldRole";
    static constexpr std::array<EnumName<HoldRole>, 5> values{{{HoldRole::Gas, "gas"},
                                                               {HoldRole::Brake, "brake"},
                                                               {HoldRole::Left, "left"},
                                                               {HoldRole::Right, "right"},
                                                               {HoldRole::Handbrake, "handbrake"}}};
};

namespace {

void registerController(TypeRegistry& types) {
    using V = VehicleController;
    types.add<V>("VehicleController")
        .field("engineTorque", &V::engineTorque)
        .field("brakeTorque", &V::brakeTorque)
        .field("maxSpeed", &V::maxSpeed)
        .field("fuelTankCapacity", &V::fuelTankCapacity)
        .field("fuelTank", &V::fuelTank)
        .property<bool>("engineRunning", [](const V& v) { return v.engineRunning(); })
        .field("neutralGear", &V::neutralGear)
        .field("mass", &V::mass)
        .field("wheelBase", &V::wheelBase)
        .field("trackWidth", &V::trackWidth)
        .field("wheelRadius", &V::wheelRadius)
        .field("steerLock", &V::steerLock)
        .field("steerLockAtSpeed", &V::steerLockAtSpeed)
        .field("steerSpeed", &V::steerSpeed)
        .field("frontGrip", &V::frontGrip)
        .field("rearGrip", &V::rearGrip)
        .field("rollingResistance", &V::rollingResistance)
        .field("drag", &V::drag)
        .field("engineBraking", &V::engineBraking)
        .field("reverseSpeedFraction", &V::reverseSpeedFraction)
        .field("throttleRise", &V::throttleRise)
        .field("fuelConsumption", &V::fuelConsumption)
        .field("idleFuelConsumption", &V::idleFuelConsumption)
        .field("handbrakeTorque", &V::handbrakeTorque)
        .field("handbrakeGrip", &V::handbrakeGrip)
        .field("startupTime", &V::startupTime)
        .field("isPlayer", &V::isPlayer)
        .field("engineSound", &V::engineSound)
        .field("startSound", &V::startSound)
        .field("thudSound", &V::thudSound)
        .field("engineVolume", &V::engineVolume)
        .field("thudSpeed", &V::thudSpeed)
        .property<bool>("engineStarting", [](const V& v) { return v.engineStarting(); })
        .property<std::string>("gear", [](const V& v) { return std::string(gearLetter(v.gear())); })
        .property<float>("speed", [](const V& v) { return v.forwardSpeed(); })
        .property<float>("steerAngle", [](const V& v) { return v.steerAngle(); })
        .property<float>("throttle", [](const V& v) { return v.appliedThrottle(); })
        .property<float>("revs", [](const V& v) { return v.revs(); })
        .op("StartEngine", &V::StartEngine)
        .op("KillEngine", &V::KillEngine)
        .op("GearDrive", &V::GearDrive)
        .op("GearNeutral", &V::GearNeutral)
        .op("GearReverse", &V::GearReverse);
}

void registerControls(TypeRegistry& types) {
    types.add<HoldButton>("HoldButton").field("role", &HoldButton::role);
    types.add<SteeringWheelControl>("SteeringWheelControl")
        .field("maxRotation", &SteeringWheelControl::maxRotation)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("marker", &SteeringWheelControl::marker)
        .property<float>("rotation", [](const SteeringWheelControl& w) { return w.rotation(); });
    types.add<JoystickControl>("JoystickControl")
        .field("deadZone", &JoystickControl::deadZone)
        .field("knob", &JoystickControl::knob);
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
