#pragma once
// Keys, pad buttons and the left stick reaching the UI: the one path the desktop's input
// and the automation driver's "key" and "pad" share.
//
// A key or pad button going down is recorded in the InputState (held, and the device used
// last), then the UI takes it, in this order:
// - a direction (MenuActions.h) clicks the control that names that key or button as its
//   shortcut, when there is one (the garage steps its cars with Left and Right); else, on a
//   focused slider, Left and Right move its value a step; else it moves the focus. When a
//   pointer was used last the ring is hidden, and the first direction only shows it.
// - confirm presses the focused control while its ring is shown (a slider takes no
//   confirm); with the ring hidden, or nothing focused, it is an ordinary shortcut.
// - back clicks the screen's back control: the one whose shortcut is Escape, else the one
//   whose pad button is b.
// - any other key or button is an ordinary shortcut (UiLayout.h).
// Auto-repeat moves the focus and a slider again, and presses nothing.
// Layouts are made for a window of `width` x `height` pixels.

#include <string_view>

#include "platform/core/InputState.h"
#include "platform/core/Math.h"

namespace platform {
class Engine;
}

namespace platform::ui {

/// Records a key going down or up in `state`; returns the device used last before it.
InputDevice recordKey(InputState& state, std::string_view key, bool down);
/// Records a pad button going down or up in `state`; returns the device used last before it.
InputDevice recordPadButton(InputState& state, std::string_view button, bool down);

/// The UI's part of a key going down (after recordKey); `before` is what recordKey returned.
void takeKey(Engine& engine, std::string_view key, bool repeat, InputDevice before, int width,
             int height);
/// The UI's part of a pad button going down (after recordPadButton).
void takePadButton(Engine& engine, std::string_view button, InputDevice before, int width,
                   int height);
/// The UI's part of the left stick's new position (already in `state`): a push past the
/// middle steps the focus once, as the d-pad does.
void takeLeftStick(Engine& engine, const InputState& state, InputDevice before, int width,
                   int height);

/// Both halves: a key down (or up) as the desktop handles it when no test ad is open.
void keyEvent(Engine& engine, InputState& state, std::string_view key, bool down, bool repeat,
              int width, int height);
void padButtonEvent(Engine& engine, InputState& state, std::string_view button, bool down,
                    int width, int height);

}  // namespace platform::ui
