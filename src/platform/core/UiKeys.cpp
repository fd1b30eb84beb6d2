#include "platform/core/UiKeys.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ui.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiLayout.h"

namespace platform::ui {
namespace {

// The shortcuts a screen's back control carries in content.
constexpr std::string_view kBackKey = "Escape";
constexpr std::string_view kBackPadButton = "b";

ControlRef shortcutFor(const std::vector<UiNode>& nodes, bool pad, std::string_view name) {
    return pad ? controlForPadButton(nodes, name) : controlForKey(nodes, name);
}

ControlRef controlOfNode(const UiNode& node) {
    if (node.button != nullptr) {
        return {node.button, nullptr, nullptr};
    }
    if (node.toggle != nullptr) {
        return {nullptr, node.toggle, nullptr};
    }
    return {nullptr, nullptr, node.slider};
}

// One menu action (or a plain shortcut when `action` is None) from a key or pad button;
// `name` is empty for the stick, which names no shortcut.
void takeAction(Engine& engine, MenuAction action, bool pad, std::string_view name, bool repeat,
                InputDevice before, int width, int height) {
    const auto nodes = layoutUi(engine, width, height);
    UiFocus& focus = engine.uiFocus();
    const int focused = focus.refresh(nodes);
    const bool ringWasShown = focusRingShown(before);
    if (isDirection(action)) {
        if (const ControlRef own = name.empty() ? ControlRef{} : shortcutFor(nodes, pad, name)) {
            if (!repeat) {
                own.activate();
            }
        } else if (!ringWasShown) {
            // The ring comes back where the focus is; the next step moves it.
        } else if (Slider* slider =
                       focused >= 0 ? nodes[static_cast<std::size_t>(focused)].slider : nullptr;
                   slider != nullptr &&
                   (action == MenuAction::Left || action == MenuAction::Right)) {
            action == MenuAction::Right ? slider->Increase() : slider->Decrease();
        } else {
            focus.move(nodes, action);
        }
    } else if (repeat) {
        return;
    } else if (action == MenuAction::Confirm && ringWasShown && focused >= 0) {
        controlOfNode(nodes[static_cast<std::size_t>(focused)]).activate();
    } else if (action == MenuAction::Back) {
        ControlRef back = controlForKey(nodes, kBackKey);
        if (back.empty()) {
            back = controlForPadButton(nodes, kBackPadButton);
        }
        back.activate();
    } else if (!name.empty()) {
        shortcutFor(nodes, pad, name).activate();
    }
    // What the action changed (a screen shown or hidden) moves the focus at once.
    focus.refresh(layoutUi(engine, width, height));
}

}  // namespace

InputDevice recordKey(InputState& state, std::string_view key, bool down) {
    const InputDevice before = state.lastDevice;
    if (down) {
        state.keys.insert(std::string(key));
        state.lastDevice = InputDevice::Keyboard;
    } else {
        state.keys.erase(std::string(key));
    }
    return before;
}

InputDevice recordPadButton(InputState& state, std::string_view button, bool down) {
    const InputDevice before = state.lastDevice;
    if (down) {
        state.padButtons.insert(std::string(button));
        state.lastDevice = InputDevice::Pad;
    } else {
        state.padButtons.erase(std::string(button));
    }
    return before;
}

void takeKey(Engine& engine, std::string_view key, bool repeat, InputDevice before, int width,
             int height) {
    if (!key.empty()) {
        takeAction(engine, menuActionForKey(key), false, key, repeat, before, width, height);
    }
}

void takePadButton(Engine& engine, std::string_view button, InputDevice before, int width,
                   int height) {
    if (!button.empty()) {
        takeAction(engine, menuActionForPadButton(button), true, button, false, before, width,
                   height);
    }
}

void takeLeftStick(Engine& engine, const InputState& state, InputDevice before, int width,
                   int height) {
    const MenuAction step = engine.uiFocus().stickStep(state.leftStick);
    if (step != MenuAction::None) {
        takeAction(engine, step, true, {}, false, before, width, height);
    }
}

void keyEvent(Engine& engine, InputState& state, std::string_view key, bool down, bool repeat,
              int width, int height) {
    const InputDevice before = recordKey(state, key, down);
    if (down) {
        takeKey(engine, key, repeat, before, width, height);
    }
}

void padButtonEvent(Engine& engine, InputState& state, std::string_view button, bool down,
                    int width, int height) {
    const InputDevice before = recordPadButton(state, button, down);
    if (down) {
        takePadButton(engine, button, before, width, height);
    }
}

}  // namespace platform::ui
