// The `key` and `pad` operations: a script presses physical keys and pad inputs through the
// same path as the desktop's events (InputEvents.h), so bindings, shortcuts, the remapping
// screen's capture and the device used last all see them as a player's.
#include <string>

#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/core/InputEvents.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/UiLayout.h"

namespace platform::automation {
namespace {

// Reference window of the automation driver's layout, as `screenshot` draws by default.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// down true: press and hold; false: let go; absent: a tap (pressed and let go at once, so a
// control it is a shortcut of clicks, but nothing stays held over a frame).
json deliver(AutomationSession& s, const json& r, InputDevice device, const std::string& name) {
    const bool tap = !has(r, "down");
    const bool down = tap || boolArg(r, "down");
    InputState& state = inputState();
    bool taken = false;
    if (down) {
        const bool fresh =
            device == InputDevice::Pad ? padInputAmount(state, name) <= 0.5f : !state.keyHeld(name);
        device == InputDevice::Pad ? recordPadInput(state, name, true)
                                   : recordKey(state, name, true);
        if (fresh) {
            taken = routePress(s.engine(), ui::layoutUi(s.engine(), kWidth, kHeight), device, name);
        }
    }
    if (!down || tap) {
        device == InputDevice::Pad ? recordPadInput(state, name, false)
                                   : recordKey(state, name, false);
    }
    const bool held =
        device == InputDevice::Pad ? padInputAmount(state, name) > 0.5f : state.keyHeld(name);
    return {{"held", held}, {"taken", taken}};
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
}

}  // namespace platform::automation
