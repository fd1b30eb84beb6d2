#pragma once
// Keys, pad inputs and the left stick reaching the UI, after InputEvents.h has recorded them
// and given the remapping screen's capture its turn: the one path the desktop's input and the
// automation driver's `key` and `pad` share.
//
// A fresh press is read as the player bound the menu's controls (MenuActions.h), in this
// order:
// - a direction clicks the control that takes that key or input as its shortcut, when there
//   is one (the garage steps its cars with Left and Right); else, on a focused slider, Left
//   and Right move its value a step; else it moves the focus. When a pointer was used last
//   the ring is hidden, and the first direction only shows it.
// - confirm presses the focused control while its ring is shown (a slider takes no
//   confirm); with the ring hidden, or nothing focused, it is an ordinary shortcut.
// - back clicks the screen's back control: the one that takes the press as its shortcut,
//   else the one whose shortcut is Escape, else the one whose pad button is b.
// - any other key or input is an ordinary shortcut (UiLayout.h, with the bindings).
// Auto-repeat moves the focus and a slider again, and presses nothing.
// Layouts are made for a window of `width` x `height` pixels.

#include <string_view>

#include "platform/core/InputState.h"
#include "platform/core/Math.h"

namespace platform {
class Engine;
}

namespace platform::ui {

/// The UI's part of a key or pad input going down; `before` is the device used last before
/// it. Returns whether a control took it.
bool takePress(Engine& engine, InputDevice device, std::string_view name, bool repeat,
               InputDevice before, int width, int height);
/// The UI's part of the left stick's new position (already in `state`): a push past the
/// middle steps the focus once, as the d-pad does.
void takeLeftStick(Engine& engine, const InputState& state, InputDevice before, int width,
                   int height);

}  // namespace platform::ui
