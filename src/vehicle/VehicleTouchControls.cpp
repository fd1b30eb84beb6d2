#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {
namespace {

// Calls `visit` with every enabled component of type T on active objects at and below
// `group`, in creation order. Asked of the engine, whose lists by type make this cheap on
// every frame, rather than by walking the group's objects; nothing is listed, since the
// controls are read several times a frame.
template <class T, class Visit>
void forEachInside(const GameObject& group, Visit visit) {
    group.engine().forEachObjectOfType<T>([&](const T& c) {
        if (!c.enabled()) {
            return;
        }
        for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
            if (o == &group) {
                visit(c);
                return;
            }
        }
    });
}

}  // namespace

GameObject* VehicleTouchControls::groupFor(int mode) const {
    if (mode < 0 || mode >= kControlModeCount) {
        return nullptr;
    }
    if (!modeGroups.empty()) {
        return mode < static_cast<int>(modeGroups.size())
                   ? modeGroups[static_cast<std::size_t>(mode)]
                   : nullptr;
    }
    return gameObject().child(mode);
}

namespace {
void showIf(GameObject* object, bool wanted) {
    if (object != nullptr && object->activeSelf() != wanted) {
        object->setActive(wanted);
    }
}
}  // namespace

void VehicleTouchControls::update() {
    // The controls are shown while there is a car to drive.
    const bool driving = VehicleRegistry::findActivePlayerVehicle(engine()) != nullptr;
    const int mode = mobileControlMode();
    const InputDevice device = inputState().lastDevice;
    const bool onScreen =
        keyStrip == nullptr || isPointerDevice(device) || mode != kControlModeButtons;
    onScreenControlsShown = driving && onScreen;
    for (int m = 0; m < kControlModeCount; ++m) {
        showIf(groupFor(m), onScreenControlsShown && m == mode);
    }
    for (GameObject* o : pointerOnly) {
        showIf(o, onScreen);
    }
    const bool padHints = padStrip != nullptr && device == InputDevice::Pad;
    showIf(keyStrip, driving && !onScreen && !padHints);
    showIf(padStrip, driving && !onScreen && padHints);
}

VehicleInput VehicleTouchControls::currentInput() const {
    const int mode = mobileControlMode();
    const GameObject* group = groupFor(mode);
    if (group == nullptr || !group->activeInHierarchy()) {
        return {};
    }
    bool held[5] = {};
    forEachInside<HoldButton>(*group, [&](const HoldButton& b) {
        held[static_cast<int>(b.role)] = held[static_cast<int>(b.role)] || b.pressed();
    });
    VehicleInput in = buttonsInput(
        held[static_cast<int>(HoldRole::Gas)], held[static_cast<int>(HoldRole::Brake)],
        held[static_cast<int>(HoldRole::Left)], held[static_cast<int>(HoldRole::Right)]);
    in.handbrake = held[static_cast<int>(HoldRole::Handbrake)];
    forEachInside<SteeringWheelControl>(*group, [&](const SteeringWheelControl& wheel) {
        in = combineInputs(in, {0.0f, 0.0f, wheel.steer(), false});
    });
    forEachInside<JoystickControl>(
        *group, [&](const JoystickControl& stick) { in = combineInputs(in, stick.input()); });
    if (mode == kControlModeTilt) {
        const InputState& state = inputState();
        const float steer = state.hasAccelerometer
                                ? tiltSteer(state.acceleration, tiltRange)
                                : pointerSteer(state.mousePosition.x, touchViewport().x);
        in = combineInputs(in, {0.0f, 0.0f, steer, false});
    }
    return in;
}

}  // namespace platform
