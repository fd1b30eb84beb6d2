#include "platform/core/InputEvents.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"

namespace platform {
namespace {

InputCapture& capture() {
    static InputCapture current;
    return current;
}

bool named(std::string_view a, std::string_view b) {
    const InputState::NoCase less;
    return !less(a, b) && !less(b, a);
}

}  // namespace

void recordKey(InputState& state, std::string_view physicalName, bool down) {
    if (physicalName.empty()) {
        return;
    }
    if (down) {
        state.keys.insert(std::string(physicalName));
        state.lastDevice = InputDevice::Keyboard;
    } else {
        state.keys.erase(std::string(physicalName));
    }
}

void recordPadInput(InputState& state, std::string_view input, bool down) {
    if (input.empty()) {
        return;
    }
    const float v = down ? 1.0f : 0.0f;
    if (named(input, "lefttrigger")) {
        state.leftTrigger = v;
    } else if (named(input, "righttrigger")) {
        state.rightTrigger = v;
    } else if (named(input, "leftx-")) {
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
}

bool routePress(Engine& engine, const std::vector<ui::UiNode>& nodes, InputDevice device,
                std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (capture()) {
        // A copy: the capture may clear itself while it runs.
        const InputCapture taker = capture();
        return taker(device, name);
    }
    const InputBindings& b = engine.bindings();
    const ui::ControlRef target = device == InputDevice::Pad
                                      ? ui::controlForPadButton(nodes, name, &b)
                                      : ui::controlForKey(nodes, name, &b);
    return target.activate();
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
