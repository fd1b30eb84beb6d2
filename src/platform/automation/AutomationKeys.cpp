// key and pad: a keyboard key or a pad button pressed as the desktop's input takes it;
// focus: the control the keyboard and pad focus is on.
#include <algorithm>
#include <array>
#include <string_view>

#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiKeys.h"
#include "platform/core/UiLayout.h"

namespace platform::automation {
namespace {

// SDL's names for a game controller's buttons.
constexpr std::array<std::string_view, 21> kPadButtons = {"a",
                                                          "b",
                                                          "x",
                                                          "y",
                                                          "back",
                                                          "guide",
                                                          "start",
                                                          "leftstick",
                                                          "rightstick",
                                                          "leftshoulder",
                                                          "rightshoulder",
                                                          "dpup",
                                                          "dpdown",
                                                          "dpleft",
                                                          "dpright",
                                                          "misc1",
                                                          "paddle1",
                                                          "paddle2",
                                                          "paddle3",
                                                          "paddle4",
                                                          "touchpad"};

// The window the UI is laid out for: the one the display settings ask for, as a window
// shows it.
std::pair<int, int> layoutSize(Engine& engine) {
    const DisplaySettings& d = engine.app().display();
    return {std::max(d.windowWidth, 1), std::max(d.windowHeight, 1)};
}

json focusAnswer(AutomationSession& s) {
    Engine& e = s.engine();
    const auto [w, h] = layoutSize(e);
    const auto nodes = ui::layoutUi(e, w, h);
    const int i = e.uiFocus().refresh(nodes);
    if (i < 0) {
        return {{"focus", nullptr}};
    }
    const ui::UiNode& node = nodes[static_cast<std::size_t>(i)];
    return {{"focus", s.pathOf(*node.object)},
            {"kind", node.button != nullptr   ? "button"
                     : node.toggle != nullptr ? "toggle"
                                              : "slider"},
            {"shown", ui::focusRingShown(inputState().lastDevice)}};
}

// Down now and, unless held, up again after one frame: a tap as the desktop sees it.
template <class Event>
json pressAndMaybeRelease(AutomationSession& s, const json& r, Event event) {
    Engine& e = s.engine();
    const auto [w, h] = layoutSize(e);
    if (has(r, "hold")) {
        event(e, boolArg(r, "hold"), w, h);
    } else {
        event(e, true, w, h);
        e.tick(1.0f / 60.0f);
        event(e, false, w, h);
    }
    return focusAnswer(s);
}

}  // namespace

void registerKeyOperations(AutomationSession& s) {
    s.addOperation("key", [&s](const json& r) -> json {
        s.checkStarted("key");
        const std::string key = stringArg(r, "key");
        if (key.empty() || key.size() > 32) {
            throw AutomationError("argument 'key' must name a key, such as \"Down\" or \"Return\"");
        }
        return pressAndMaybeRelease(s, r, [&key](Engine& e, bool down, int w, int h) {
            const bool repeat = down && inputState().keyHeld(key);
            ui::keyEvent(e, inputState(), key, down, repeat, w, h);
        });
    });
    s.addOperation("pad", [&s](const json& r) -> json {
        s.checkStarted("pad");
        const std::string button = stringArg(r, "button");
        if (std::find(kPadButtons.begin(), kPadButtons.end(), button) == kPadButtons.end()) {
            throw AutomationError(
                "argument 'button' must be a pad button (\"a\", \"b\", \"x\", "
                "\"y\", \"start\", \"back\", \"dpup\", \"dpdown\", \"dpleft\", "
                "\"dpright\", ...), got '" +
                button + "'");
        }
        // A button pressed is a pad connected.
        inputState().controllerConnected = true;
        return pressAndMaybeRelease(s, r, [&button](Engine& e, bool down, int w, int h) {
            if (down && inputState().padButtonHeld(button)) {
                return;  // already held: a pad sends no second press
            }
            ui::padButtonEvent(e, inputState(), button, down, w, h);
        });
    });
    s.addOperation("focus", [&s](const json&) -> json {
        s.checkStarted("focus");
        return focusAnswer(s);
    });
}

}  // namespace platform::automation
