/*
 * Puts the active player car's state on the dashboard at every update: gear, engine, speed, and a
 * hint for a driver who presses the throttle in neutral. The car is looked up afresh each time and
 * only read. Results go into plain members such as gearShown and speedShown whether or not a
 * widget is set, so those members stay current on a dashboard with widgets missing.
 */
#include "vehicle/VehicleDashboard.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {
namespace {

const char* engineStateName(EngineState state) {
    switch (state) {
        case EngineState::Starting:
            return "starting";
        case EngineState::Running:
            return "running";
        case EngineState::Off:
            break;
    }
    return "off";
}

Button* buttonOf(GameObject* o) {
    return o != nullptr ? o->getComponent<Button>() : nullptr;
}

void select(GameObject* o, bool selected) {
    if (Button* b = buttonOf(o)) {
        b->selected = selected;
    }
}

// A throttle this far down is the player asking to move, not a resting foot.
constexpr float kThrottleHeld = 0.2f;

}  // namespace

void VehicleDashboard::update() {
    const VehicleController* car = VehicleRegistry::findActivePlayerVehicle(engine());
    // With no active player car the widgets, the shown values and the hint's timer all keep their
    // last state.
    if (car == nullptr) {
        return;
    }
    const Gear gear = car->gear();
    gearShown = gearLetter(gear);
    select(driveButton, gear == Gear::Drive);
    select(neutralButton, gear == Gear::Neutral);
    select(reverseButton, gear == Gear::Reverse);
    if (gearText != nullptr) {
        gearText->text = gearShown;
    }

    const EngineState state = car->engineState();
    engineShown = engineStateName(state);
    if (Button* b = buttonOf(engineButton)) {
        b->label = state == EngineState::Off        ? startLabel
                   : state == EngineState::Starting ? startingLabel
                                                    : runningLabel;
        b->interactable = state == EngineState::Off;
    }

    // forwardSpeed() is signed and already in km/h, so reversing at -12.6 shows 13.
    speedShown = static_cast<int>(std::lround(std::fabs(car->forwardSpeed())));
    if (speedText != nullptr) {
        speedText->setMessage(platform::tr("%s km/h"), {std::to_string(speedShown)});
    }

    // Once shown, the hint stays until a gear is selected (or the engine stops): letting go
    // of the throttle has not yet told the player what to do.
    if (gear != Gear::Neutral || state == EngineState::Off) {
        neutralHintShown = false;
        throttleInNeutral_ = 0.0f;
    } else if (!neutralHintShown) {
        const bool pushing = car->lastInput().throttle >= kThrottleHeld;
        // One frame under kThrottleHeld drops the sum to zero, so only an unbroken press counts:
        // with a delay of 1 s, two presses of 0.6 s show nothing.
        throttleInNeutral_ = pushing ? throttleInNeutral_ + engine().deltaTime() : 0.0f;
        neutralHintShown = throttleInNeutral_ >= neutralHintDelay;
    }
    if (neutralHint != nullptr && neutralHint->activeSelf() != neutralHintShown) {
        neutralHint->setActive(neutralHintShown);
    }
}

}  // namespace platform
