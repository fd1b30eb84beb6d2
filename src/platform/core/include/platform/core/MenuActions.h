#pragma once
// The menu actions and the keys, pad inputs and stick pushes that stand for them. Every
// menu reads its navigation through these functions: keys and pad inputs as the player bound
// the menu's controls (InputBindings.h: the arrows, Return, Escape; the d-pad, a and b by
// default), and the left stick's pushes.

#include <string_view>

#include "platform/core/InputState.h"
#include "platform/core/Math.h"

namespace platform {
class InputBindings;
}

namespace platform::ui {

enum class MenuAction { None, Up, Down, Left, Right, Confirm, Back };

/// "none", "up", "down", "left", "right", "confirm" or "back".
const char* menuActionName(MenuAction action);

/// Whether the action moves the focus (up, down, left or right).
inline bool isDirection(MenuAction action) {
    return action == MenuAction::Up || action == MenuAction::Down || action == MenuAction::Left ||
           action == MenuAction::Right;
}

/// The menu action a fresh press stands for under the player's bindings (`device` Keyboard
/// with a physical key name, Pad with a pad input name), or None.
MenuAction menuActionOf(const InputBindings& bindings, InputDevice device, std::string_view name);

/// The direction the left stick is pushed (x right, y up, -1..1): the larger axis once it is
/// past `kStickPush`, or None nearer the rest.
MenuAction menuActionForStick(Vec2 stick);

/// How far the stick must be pushed to count as a step, and how near the rest it must come
/// back before the next push counts.
inline constexpr float kStickPush = 0.5f;
inline constexpr float kStickRest = 0.3f;

}  // namespace platform::ui
