// The `key` and `pad` operations: a script presses physical keys and pad inputs through the
// same path as the desktop's events (InputEvents.h), so bindings, the focus, shortcuts, the
// remapping screen's capture and the device used last all see them as a player's; and
// `focus`: the control the keyboard and pad focus is on; `type`: characters typed into the
// text field being edited.
#include <algorithm>
#include <string>
#include <utility>

#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputEvents.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/TextField.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiLayout.h"

namespace platform::automation {
namespace {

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

bool isHeld(InputDevice device, const std::string& name) {
    const InputState& state = inputState();
    return device == InputDevice::Pad ? padInputAmount(state, name) > 0.5f : state.keyHeld(name);
}

bool press(AutomationSession& s, InputDevice device, const std::string& name, bool down) {
    Engine& e = s.engine();
    InputState& state = inputState();
    const bool fresh = down && !isHeld(device, name);
    const InputDevice before = device == InputDevice::Pad ? recordPadInput(state, name, down)
                                                          : recordKey(state, name, down);
    if (!fresh) {
        return false;
    }
    const auto [w, h] = layoutSize(e);
    return routePress(e, device, name, false, before, w, h);
}

// `down` (or its other name `hold`) true: press and hold; false: let go; absent: a tap, held
// for one frame and let go, as a player's quick press (what the car reads each frame sees it).
json deliver(AutomationSession& s, const json& r, InputDevice device, const std::string& name) {
    const char* flag = has(r, "down") ? "down" : has(r, "hold") ? "hold" : nullptr;
    bool taken = false;
    if (flag != nullptr) {
        taken = press(s, device, name, boolArg(r, flag));
    } else {
        taken = press(s, device, name, true);
        s.engine().tick(1.0f / 60.0f);
        press(s, device, name, false);
    }
    json answer = focusAnswer(s);
    answer["held"] = isHeld(device, name);
    answer["taken"] = taken;
    return answer;
}

}  // namespace

void registerKeyOperations(AutomationSession& s) {
    s.addOperation("key", [&s](const json& r) -> json {
        s.checkStarted("key");
        const std::string asked = stringArg(r, "key");
        const std::string_view name = physicalKeyName(physicalKeyCode(asked));
        if (name.empty()) {
            throw AutomationError(
                "argument 'key' must name a physical key as a US keyboard "
                "prints it (\"W\", \"Up\", \"Space\", \"Left Shift\"), got '" +
                asked + "'");
        }
        json answer = deliver(s, r, InputDevice::Keyboard, std::string(name));
        answer["key"] = name;
        return answer;
    });
    s.addOperation("pad", [&s](const json& r) -> json {
        s.checkStarted("pad");
        const std::string asked = stringArg(r, "button");
        const std::string_view name = padInputName(padInputCode(asked));
        if (name.empty()) {
            throw AutomationError(
                "argument 'button' must name a pad input (\"a\", \"dpup\", "
                "\"start\", \"righttrigger\", \"leftx-\"), got '" +
                asked + "'");
        }
        if (has(r, "style")) {
            const std::string style = stringArg(r, "style");
            if (padStyleFromName(style) == PadStyle::Generic && style != "generic") {
                throw AutomationError(
                    "argument 'style' must be \"generic\", \"xbox\", "
                    "\"playstation\" or \"nintendo\", got '" +
                    style + "'");
            }
            inputState().padStyle = padStyleFromName(style);
        }
        json answer = deliver(s, r, InputDevice::Pad, std::string(name));
        answer["button"] = name;
        answer["style"] = padStyleName(inputState().padStyle);
        return answer;
    });
    s.addStateField("padStyle", [] { return json(padStyleName(inputState().padStyle)); });
    s.addOperation("type", [&s](const json& r) -> json {
        s.checkStarted("type");
        const std::string text = stringArg(r, "text");
        if (!typeText(text)) {
            throw AutomationError("no text field is being edited: press one first");
        }
        const TextField* field = TextField::editingNow();
        return {{"text", field != nullptr ? field->text : text}};
    });
    s.addOperation("focus", [&s](const json&) -> json {
        s.checkStarted("focus");
        return focusAnswer(s);
    });
}

}  // namespace platform::automation
