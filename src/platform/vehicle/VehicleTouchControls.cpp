/*
 * Shows one group of on-screen controls at a time and turns what the player holds in it into a
 * VehicleInput. update() switches the groups on and off by the control mode and by whether there
 * is an active player car. currentInput() reads the mode's group only while that group is active,
 * so it answers a default input once update() has hidden the controls. Both find the group through
 * groupFor().
 */
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/InputState.h"
#include "platform/VehicleControls.h"
#include "platform/VehicleRegistry.h"

namespace platform {
namespace {

// Every enabled component of type T on active objects at and below `group`, in creation
// order. Asked of the engine, whose lists by type make this cheap on every frame, rather
// than by walking the group's objects.
template <class T>
std::vector<T*> inside(const GameObject& group) {
    std::vector<T*> out;
    for (T* c : group.engine().findObjectsOfType<T>()) {
        if (!c->enabled()) {
            continue;
        }
        // The walk starts at the component's own object, so one sitting on the group itself counts
        // too.
        for (const GameObject* o = &c->gameObject(); o != nullptr; o = o->parent()) {
            if (o == &group) {
                out.push_back(c);
                break;
            }
        }
    }
    return out;
}

}  // namespace

GameObject* VehicleTouchControls::groupFor(int mode) const {
    if (mode < 0 || mode >= kControlModeCount) {
        return nullptr;
    }
    // A filled modeGroups replaces the children entirely: with two entries, mode 2 gives null and
    // never falls back to the third child.
    if (!modeGroups.empty()) {
        return mode < static_cast<int>(modeGroups.size())
                   ? modeGroups[static_cast<std::size_t>(mode)]
                   : nullptr;
    }
    return gameObject().child(mode);
}

void VehicleTouchControls::update() {
    // The controls are shown while there is a car to drive.
    const bool driving = VehicleRegistry::findActivePlayerVehicle(engine()) != nullptr;
    const int mode = mobileControlMode();
    for (int m = 0; m < kControlModeCount; ++m) {
        if (GameObject* group = groupFor(m)) {
            const bool wanted = driving && m == mode;
            // Compared with the group's own flag, not its state in the hierarchy, so a group under
            // an inactive parent is not set again every frame.
            if (group->activeSelf() != wanted) {
                group->setActive(wanted);
            }
        }
    }
}

VehicleInput VehicleTouchControls::currentInput() const {
    const int mode = mobileControlMode();
    const GameObject* group = groupFor(mode);
    if (group == nullptr || !group->activeInHierarchy()) {
        return {};
    }
    // Indexed by HoldRole, so a role's number must stay below 5. Buttons sharing a role are ORed:
    // one pressed is enough.
    bool held[5] = {};
    for (const HoldButton* b : inside<HoldButton>(*group)) {
        held[static_cast<int>(b->role)] = held[static_cast<int>(b->role)] || b->pressed();
    }
    VehicleInput in = buttonsInput(
        held[static_cast<int>(HoldRole::Gas)], held[static_cast<int>(HoldRole::Brake)],
        held[static_cast<int>(HoldRole::Left)], held[static_cast<int>(HoldRole::Right)]);
    in.handbrake = held[static_cast<int>(HoldRole::Handbrake)];
    for (const SteeringWheelControl* wheel : inside<SteeringWheelControl>(*group)) {
        in = combineInputs(in, {0.0f, 0.0f, wheel->steer(), false});
    }
    for (const JoystickControl* stick : inside<JoystickControl>(*group)) {
        in = combineInputs(in, stick->input());
    }
    // Tilt mode adds its steering to that of any buttons, wheels or sticks in the group. Without
    // an accelerometer, the pointer's horizontal position steers instead.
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
