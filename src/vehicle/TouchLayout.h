#pragma once
// Where an on-screen control lies in the pointer's window, by UiLayout's placement rules
// (UiLayout.h: the canvas scaled uniformly and widened to the window, each UiRect placed in
// its parent's rect, UI objects without a UiRect filling their parent's, other objects
// transparent), using ui::placeRect itself so the touch controls and the renderer agree.

#include <optional>

#include "platform/core/Math.h"
#include "platform/core/UiLayout.h"

namespace platform {
class GameObject;
class UiRect;
}  // namespace platform

namespace platform::vehicle {

/// The object's rect in a window of `window` pixels, or nothing when it is not shown.
std::optional<ui::PixelRect> windowRectOf(const GameObject& object, Vec2 window);

/// The same in the touch viewport (VehicleControls.h).
std::optional<ui::PixelRect> touchRectOf(const GameObject& object);

/// Whether the pointer (InputState's mouse) is down inside the object's rect now.
bool pointerHoldsInside(const GameObject& object);

/// Moves a UI object so its pivot sits `offset` reference pixels from its anchor point
/// (the knob of a joystick, the marker of a wheel). Objects without a UiRect stay put.
void placeAtOffset(GameObject* object, Vec2 offset);

}  // namespace platform::vehicle
