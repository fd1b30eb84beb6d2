/*
 * Records key and pad events in an InputState and hands presses on to their receiver. The record
 * functions return the device that was last used before the event, a value routePress passes on to
 * the UI as before. One capture, shared by the whole process, can take presses ahead of the UI.
 */
#include "platform/core/InputEvents.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/UiKeys.h"

namespace platform {
namespace {

InputCapture& capture() {
    static InputCapture current;
    return current;
}

// Derives equality from the ordering: two names are the same if neither sorts before the other.
bool named(std::string_view a, std::string_view b) {
    const InputState::NoCase less;
    return !less(a, b) && !less(b, a);
}

}  // namespace

// A release removes the key but leaves lastDevice alone; only a press switches the device.
InputDevice recordKey(InputState& state, std::string_view physicalName, bool down) {
    const InputDevice before = state.lastDevice;
    if (physicalName.empty()) {
        return before;
    }
    if (down) {
        state.keys.insert(std::string(physicalName));
        state.lastDevice = InputDevice::Keyboard;
    } else {
        state.keys.erase(std::string(physicalName));
    }
    return before;
}

InputDevice recordPadInput(InputState& state, std::string_view input, bool down) {
    const InputDevice before = state.lastDevice;
    if (input.empty()) {
        return before;
    }
    const float v = down ? 1.0f : 0.0f;
    if (named(input, "lefttrigger")) {
        state.leftTrigger = v;
    } else if (named(input, "righttrigger")) {
        state.rightTrigger = v;
    } else if (named(input, "leftx-")) {
        // Both directions write the same axis, so releasing either one centres it.
        state.leftStick.x = -v;
    } else if (named(input, "leftx+")) {
        state.leftStick.x = v;
    } else if (down) {
        state.padButtons.insert(std::string(input));
    } else {
        state.padButtons.erase(std::string(input));
    }
    if (down) {
        state.controllerConnected = true;
        state.lastDevice = InputDevice::Pad;
    }
    return before;
}

bool routePress(Engine& engine, InputDevice device, std::string_view name, bool repeat,
                InputDevice before, int width, int height) {
    if (name.empty()) {
        return false;
    }
    // While a capture is set, the UI does not see the press, even if the capture returns false.
    if (capture()) {
        // A copy: the capture may clear itself while it runs.
        const InputCapture taker = capture();
        return taker(device, name, repeat);
    }
    return ui::takePress(engine, device, name, repeat, before, width, height);
}

void setInputCapture(InputCapture c) {
    capture() = std::move(c);
}

void clearInputCapture() {
    capture() = nullptr;
}

bool inputCaptured() {
    return static_cast<bool>(capture());
}

}  // namespace platform
