/*
 * Turns a key, pad button or stick push into an action on the current screen. takePress and
 * takeLeftStick find the menu action and hand it to takeAction, which lays out the UI, refreshes
 * the focus and picks one reaction: a control's own shortcut, a slider step, a focus move, a
 * confirm or a back. It then lays out again, because the handlers it ran may have changed what is
 * shown.
 */
#include "platform/core/UiKeys.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/InputBindings.h"
#include "platform/core/Ui.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiLayout.h"

namespace platform::ui {
namespace {

// The shortcuts a screen's back control carries in content.
constexpr std::string_view kBackKey = "Escape";
constexpr std::string_view kBackPadButton = "b";

ControlRef shortcutFor(Engine& engine, const std::vector<UiNode>& nodes, bool pad,
                       std::string_view name) {
    const InputBindings* bindings = &engine.bindings();
    return pad ? controlForPadButton(nodes, name, bindings) : controlForKey(nodes, name, bindings);
}

// Does not test interactable itself: takeAction passes only the node that refresh has just found
// able to take focus.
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
bool takeAction(Engine& engine, MenuAction action, bool pad, std::string_view name, bool repeat,
                InputDevice before, int width, int height) {
    const auto nodes = layoutUi(engine, width, height);
    UiFocus& focus = engine.uiFocus();
    const int focused = focus.refresh(nodes);
    const bool ringWasShown = focusRingShown(before);
    bool taken = false;
    if (isDirection(action)) {
        // A direction counts as taken even when it moves nothing.
        taken = true;
        if (const ControlRef own =
                name.empty() ? ControlRef{} : shortcutFor(engine, nodes, pad, name)) {
            // A control that names this key as its shortcut comes before focus movement. Held
            // repeats do not activate it again, but they do not move the focus either.
            if (!repeat) {
                own.activate();
            }
        } else if (!ringWasShown) {
            // The ring comes back where the focus is; the next step moves it.
        } else if (Slider* slider =
                       focused >= 0 ? nodes[static_cast<std::size_t>(focused)].slider : nullptr;
                   slider != nullptr &&
                   (action == MenuAction::Left || action == MenuAction::Right)) {
            // Left and right change a focused slider instead of leaving it; up and down still move
            // the focus away.
            action == MenuAction::Right ? slider->Increase() : slider->Decrease();
        } else {
            focus.move(nodes, action);
        }
    } else if (repeat) {
        // Only directions repeat while held, so holding confirm or back acts once.
        return false;
    } else if (action == MenuAction::Confirm && ringWasShown && focused >= 0) {
        // On a focused slider this gives false, because activate presses only buttons and toggles.
        // Without a visible ring, confirm falls through to the plain shortcut at the end.
        taken = controlOfNode(nodes[static_cast<std::size_t>(focused)]).activate();
    } else if (action == MenuAction::Back) {
        const InputBindings* bindings = &engine.bindings();
        // The pressed input's own name is tried first, then the two usual back shortcuts, so an
        // input bound to Back still finds a control that carries only one of those.
        ControlRef back = shortcutFor(engine, nodes, pad, name);
        if (back.empty()) {
            back = controlForKey(nodes, kBackKey, bindings);
        }
        if (back.empty()) {
            back = controlForPadButton(nodes, kBackPadButton, bindings);
        }
        taken = back.activate();
    } else if (!name.empty()) {
        taken = shortcutFor(engine, nodes, pad, name).activate();
    }
    // What the action changed (a screen shown or hidden) moves the focus at once.
    focus.refresh(layoutUi(engine, width, height));
    return taken;
}

}  // namespace

bool takePress(Engine& engine, InputDevice device, std::string_view name, bool repeat,
               InputDevice before, int width, int height) {
    // An empty name means the stick inside takeAction, so it must not get there from a press.
    if (name.empty()) {
        return false;
    }
    const MenuAction action = menuActionOf(engine.bindings(), device, name);
    return takeAction(engine, action, device == InputDevice::Pad, name, repeat, before, width,
                      height);
}

void takeLeftStick(Engine& engine, const InputState& state, InputDevice before, int width,
                   int height) {
    // Call this on every stick update, also at rest: stickStep has to see the stick return before
    // it gives another step.
    const MenuAction step = engine.uiFocus().stickStep(state.leftStick);
    if (step != MenuAction::None) {
        takeAction(engine, step, true, {}, false, before, width, height);
    }
}

}  // namespace platform::ui
