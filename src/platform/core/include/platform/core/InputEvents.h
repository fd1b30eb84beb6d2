#pragma once
// Key and pad events as the player makes them, one path for the desktop's SDL events and
// the automation driver's `key` and `pad` operations: record what is held and the device
// used last, then give a press to the capture (the remapping screen waiting for a key) or
// else to the UI: the focus and the menu's controls, or the control it is a shortcut of
// (UiKeys.h, with the player's bindings). Main thread only.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/InputState.h"
#include "platform/core/UiLayout.h"

namespace platform {

class Engine;

/// Records a physical key going down or up in `state`. A key going down makes the keyboard
/// the device used last. Returns the device used last before it.
InputDevice recordKey(InputState& state, std::string_view physicalName, bool down);
/// Records a pad input going down or up: a button in `padButtons`, a trigger or stick
/// direction as fully pushed or at rest. Makes the pad the device used last (going down)
/// and connected. Returns the device used last before it.
InputDevice recordPadInput(InputState& state, std::string_view input, bool down);

/// Hands a press on: to the capture when one is set, else to the
/// UI laid out for a `width` x `height` window (ui::takePress); `before` is the device used
/// last before the press. Returns whether anything took it.
bool routePress(Engine& engine, InputDevice device, std::string_view name, bool repeat,
                InputDevice before, int width, int height);

/// A taker of every key and pad press instead of the controls, auto-repeats included
/// (`repeat`): true when it took the press. One at a time; setting it replaces the one before.
using InputCapture = std::function<bool(InputDevice device, std::string_view name, bool repeat)>;
void setInputCapture(InputCapture capture);
void clearInputCapture();
bool inputCaptured();

}  // namespace platform
