/*
 * Turns a pointer drag on an on-screen control into a stick vector no longer than 1. update(),
 * onDisable() and outside callers all go through setStick(), which limits the value and moves the
 * knob with it.
 */
#include <cmath>

#include "TouchLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleControls.h"

namespace platform {
namespace {
// Keeps the direction of a longer vector: (3, 4) becomes (0.6, 0.8).
Vec2 insideUnitCircle(Vec2 v) {
    if (std::isnan(v.x) || std::isnan(v.y)) {
        return {};
    }
    const float length = v.length();
    return length > 1.0f ? Vec2{v.x / length, v.y / length} : v;
}
}  // namespace

void JoystickControl::setStick(Vec2 stick) {
    stick_ = insideUnitCircle(stick);
    placeKnob();
}

void JoystickControl::update() {
    const InputState& state = inputState();
    const Vec2 point = state.mousePosition;
    const auto rect = vehicle::touchRectOf(gameObject());
    const bool down = state.mouseLeft;
    // Only a press that begins inside takes hold; the drag then lasts until release, even outside
    // the rect.
    if (down && !pointerWasDown_ && rect && rect->contains(point.x, point.y)) {
        dragging_ = true;
    } else if (!down) {
        dragging_ = false;
    }
    pointerWasDown_ = down;

    if (dragging_ && rect && rect->width > 0.0f) {
        // Half the width scales both axes: on a 200 pixel control, 50 pixels right of centre gives
        // 0.5.
        const float half = rect->width * 0.5f;
        // Window y grows downwards; the stick's y is up.
        setStick({(point.x - rect->centerX()) / half, (rect->centerY() - point.y) / half});
    } else {
        setStick({});  // a real stick springs back
    }
}

void JoystickControl::onDisable() {
    dragging_ = false;
    pointerWasDown_ = false;
    setStick({});
}

void JoystickControl::placeKnob() {
    const UiRect* own = gameObject().getComponent<UiRect>();
    const float travel = own != nullptr ? own->size.x * 0.5f : 0.0f;
    vehicle::placeAtOffset(knob, {stick_.x * travel, stick_.y * travel});
}

}  // namespace platform
