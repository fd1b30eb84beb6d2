#pragma once
// The menu actions and the keys, pad buttons and stick pushes that stand for them. Every
// menu reads its navigation through these functions, so the keys are chosen in this one
// place: the arrows, Return and Space, Escape; the pad's d-pad, a and b, and its left stick.

#include <string_view>

#include "platform/core/Math.h"

namespace platform::ui {

enum class MenuAction { None, Up, Down, Left, Right, Confirm, Back };

/// "none", "up", "down", "left", "right", "confirm" or "back".
const char* menuActionName(MenuAction action);

/// Whether the action moves the focus (up, down, left or right).
inline bool isDirection(MenuAction action) {
    return action == MenuAction::Up || action == MenuAction::Down || action == MenuAction::Left ||
           action == MenuAction::Right;
}

/// The menu action a keyboard key stands for (SDL key names, any case), or None.
MenuAction menuActionForKey(std::string_view key);

/// The menu action a game-controller button stands for (SDL names: "dpup", "a"), or None.
MenuAction menuActionForPadButton(std::string_view button);

/// The direction the left stick is pushed (x right, y up, -1..1): the larger axis once it is
/// past `kStickPush`, or None nearer the rest.
MenuAction menuActionForStick(Vec2 stick);

/// How far the stick must be pushed to count as a step, and how near the rest it must come
/// back before the next push counts.
inline constexpr float kStickPush = 0.5f;
inline constexpr float kStickRest = 0.3f;

}  // namespace platform::ui
