// press, slide and controls: the buttons, toggles and sliders a player could use; device: which
// kind of device the player used last.
#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"

namespace platform::automation {
namespace {

// One pressable or slidable component seen through a common face. Once filled, component is set
// and exactly one of button, toggle and slider is not null. The accessors rely on that: their last
// branch dereferences slider without a test. The pointers are borrowed from the live scene, so a
// Control is built for one request and not kept.
struct Control {
    Component* component = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    const std::vector<Binding>& bindings() const {
        return button != nullptr   ? button->bindings
               : toggle != nullptr ? toggle->bindings
                                   : slider->bindings;
    }
    bool interactable() const {
        return button != nullptr   ? button->interactable
               : toggle != nullptr ? toggle->interactable
                                   : slider->interactable;
    }
    // Covers the control's own flag and its active and enabled state. Whether something else keeps
    // a player from reaching it is asked separately, through unreachableBecause.
    bool usable() const { return interactable() && component->isActiveAndEnabled(); }
    // Does nothing for a slider, which needs a value; the "slide" operation calls the slider
    // itself.
    void use() const {
        if (button != nullptr) {
            button->click();
        } else if (toggle != nullptr) {
            toggle->press();
        }
    }
};

// Collects the controls afresh on each call, in the order liveComponents gives them. Pointers left
// out of the braces stay null, which is how a Control tells its kind.
std::vector<Control> allControls(Engine& e) {
    std::vector<Control> out;
    for (Component* c : e.liveComponents()) {
        if (auto* b = dynamic_cast<Button*>(c)) {
            out.push_back({c, b, nullptr});
        } else if (auto* t = dynamic_cast<Toggle*>(c)) {
            out.push_back({c, nullptr, t});
        } else if (auto* sl = dynamic_cast<Slider*>(c)) {
            out.push_back({c, nullptr, nullptr, sl});
        }
    }
    return out;
}

// Type and operation must match exactly. A null arg means the request named no argument, so a
// binding with any argument matches.
bool bindingMatches(const Binding& b, const std::string& type, const std::string& op,
                    const json* arg, FieldContext& context) {
    if (b.type != type || b.operation != op) {
        return false;
    }
    if (arg == nullptr) {
        return true;
    }
    try {
        // The request's value is read as the kind this binding holds, so one value can be tried
        // against bindings of different kinds. A value that does not fit throws ContentError,
        // which counts as no match and lets the search go on.
        return OpArgument::fromJson(b.argument.kind, *arg, context) == b.argument;
    } catch (const ContentError&) {
        return false;
    }
}

}  // namespace

// The handlers keep a reference to the session, so it must outlive them.
void registerControlOperations(AutomationSession& s) {
    // Presses one control, found by its path or by the operation it is bound to. A request with
    // both is resolved by target, and its path is not read. Every check comes before the press, so
    // a refused request throws with the last device unchanged and nothing clicked.
    s.addOperation("press", [&s](const json& r) -> json {
        s.checkStarted("press");
        LiveFieldContext context(s);
        if (has(r, "path") && !has(r, "target")) {
            GameObject& o = s.objectAt(r, "path");
            Control control;
            // Button is tried first, so an object that has both a Button and a Toggle is pressed
            // as a Button.
            if (auto* b = o.getComponent<Button>()) {
                control = {b, b, nullptr};
            } else if (auto* t = o.getComponent<Toggle>()) {
                control = {t, nullptr, t};
            } else {
                throw AutomationError("object " + s.pathOf(o) +
                                      " has no Button or Toggle to press");
            }
            if (!control.usable()) {
                throw AutomationError(
                    "the control at " + s.pathOf(o) +
                    " is not active and interactable, so a player could not press it");
            }
            if (const std::string why = s.unreachableBecause(*control.component); !why.empty()) {
                throw AutomationError("the control at " + s.pathOf(o) +
                                      " cannot be reached: " + why);
            }
            // Set before the press, so whatever the press runs already sees the mouse as the last
            // device.
            inputState().lastDevice = InputDevice::Mouse;
            control.use();
            return {{"path", s.pathOf(o)}};
        }
        const auto [type, op] = splitTarget(r, "target");
        const json* arg = r.contains("arg") ? &r["arg"] : nullptr;
        std::vector<Control> usable;
        // Counts bound controls that cannot be pressed now, which lets the error below tell a
        // wrong target from one that is merely out of reach.
        std::size_t unusable = 0;
        for (const Control& c : allControls(s.engine())) {
            if (c.slider != nullptr) {
                continue;  // a slider takes a value: "slide"
            }
            bool bound = false;
            for (const Binding& b : c.bindings()) {
                // Folding the matches into one flag enters a control once, even when several of
                // its bindings match.
                bound = bound || bindingMatches(b, type, op, arg, context);
            }
            if (bound) {
                (c.usable() && s.unreachableBecause(*c.component).empty() ? usable.push_back(c)
                                                                          : void(++unusable));
            }
        }
        const std::string what =
            type + "." + op + (arg != nullptr ? " with argument " + arg->dump() : "");
        if (usable.empty()) {
            throw AutomationError(unusable == 0
                                      ? "no control is bound to " + what
                                      : "the controls bound to " + what +
                                            " are not active, interactable and uncovered");
        }
        // A target shared by several usable controls is refused instead of taking the first, and
        // the error lists their paths so that the caller can choose.
        if (usable.size() > 1) {
            std::string list;
            for (const Control& c : usable) {
                list += (list.empty() ? "" : ", ") + s.pathOf(c.component->gameObject());
            }
            throw AutomationError("several controls are bound to " + what + " (" + list +
                                  "); press one by \"path\"");
        }
        // Taken before the press, so the reply names the control as it stood when it was chosen.
        const std::string path = s.pathOf(usable.front().component->gameObject());
        // A click is the mouse's: what the game shows for mouse players follows it.
        inputState().lastDevice = InputDevice::Mouse;
        usable.front().use();
        return {{"path", path}};
    });
    // Moves one slider to a value from 0 to 1. As with "press", the state and reach checks come
    // first, so a refused request leaves the slider and the last device alone.
    s.addOperation("slide", [&s](const json& r) -> json {
        s.checkStarted("slide");
        GameObject& o = s.objectAt(r, "path");
        if (!has(r, "value") || !r["value"].is_number()) {
            throw AutomationError("argument 'value' must be a number from 0 to 1");
        }
        const double value = r["value"].get<double>();
        // Written as a negated range test so that NaN is refused too, since its comparisons are
        // false.
        if (!(value >= 0.0 && value <= 1.0)) {
            throw AutomationError("argument 'value' must be a number from 0 to 1, got " +
                                  r["value"].dump());
        }
        auto* slider = o.getComponent<Slider>();
        if (slider == nullptr) {
            throw AutomationError("object " + s.pathOf(o) + " has no Slider to slide");
        }
        if (!slider->interactable || !slider->isActiveAndEnabled()) {
            throw AutomationError("the slider at " + s.pathOf(o) +
                                  " is not active and interactable, so a player could not move it");
        }
        if (const std::string why = s.unreachableBecause(*slider); !why.empty()) {
            throw AutomationError("the slider at " + s.pathOf(o) + " cannot be reached: " + why);
        }
        inputState().lastDevice = InputDevice::Mouse;
        slider->slide(static_cast<float>(value));
        // The value is read back from the slider, so the reply gives what it holds after the
        // slide, which need not equal the number asked for.
        return {{"path", s.pathOf(o)}, {"value", jsonFloat(slider->value())}};
    });
    // Lists controls whether or not they can be used. "active" speaks of the object in the
    // hierarchy and "interactable" of the control's flag; neither says whether the component is
    // enabled or can be reached, so "press" may still refuse an entry that shows both as true.
    s.addOperation("controls", [&s](const json&) -> json {
        LiveFieldContext context(s);
        json list = json::array();
        for (const Control& c : allControls(s.engine())) {
            json bindings = json::array();
            for (const Binding& b : c.bindings()) {
                // A binding without a target object is listed with a null target, as there is no
                // path to give.
                bindings.push_back(
                    {{"target", b.target == nullptr ? json(nullptr) : json(s.pathOf(*b.target))},
                     {"binding", b.type + "." + b.operation},
                     {"argument", b.argument.toJson(context)}});
            }
            json entry = {{"path", s.pathOf(c.component->gameObject())},
                          {"kind", c.button != nullptr   ? "button"
                                   : c.toggle != nullptr ? "toggle"
                                                         : "slider"},
                          {"bindings", bindings},
                          {"active", c.component->gameObject().activeInHierarchy()},
                          {"interactable", c.interactable()}};
            // Only sliders carry these two keys, so a reader should check "kind" before using
            // them.
            if (c.slider != nullptr) {
                entry["value"] = jsonFloat(c.slider->value());
                entry["steps"] = c.slider->steps;
            }
            list.push_back(std::move(entry));
        }
        return {{"controls", list}};
    });
    // Sets the last device without any input taking place. Names are compared with those of
    // inputDeviceName, which the "inputDevice" state field also reports, so a name read there can
    // be given back here.
    s.addOperation("device", [](const json& r) -> json {
        const std::string name = stringArg(r, "device");
        for (InputDevice d : {InputDevice::None, InputDevice::Keyboard, InputDevice::Pad,
                              InputDevice::Mouse, InputDevice::Touch}) {
            if (name == inputDeviceName(d)) {
                inputState().lastDevice = d;
                return {{"device", name}};
            }
        }
        throw AutomationError(
            "argument 'device' must be \"none\", \"keyboard\", \"pad\", "
            "\"mouse\" or \"touch\", got '" +
            name + "'");
    });
    // State fields are registered as callbacks, so the display settings are looked up when the
    // field is asked for and not at registration.
    s.addStateField("display", [&s] {
        const DisplaySettings& d = s.engine().app().display();
        return json{{"fullscreen", d.fullscreen},
                    {"vsync", d.vsync},
                    {"windowWidth", d.windowWidth},
                    {"windowHeight", d.windowHeight},
                    {"uiScale", jsonFloat(d.uiScale)}};
    });
    s.addStateField("inputDevice", [] { return json(inputDeviceName(inputState().lastDevice)); });
}

}  // namespace platform::automation
