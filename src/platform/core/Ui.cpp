/*
 * Carries out what buttons, toggles, sliders and animators do when used. A press or slide first
 * checks that the control is interactable, active and enabled, then updates its own state, then
 * runs its bindings through invokeBinding, so a handler already sees the new state. The returned
 * true means that the control accepted the input, not that a binding succeeded, since the results
 * of invokeBinding are dropped.
 */
#include "platform/core/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Translations.h"

namespace platform {

void Image::setFill(float value) {
    // NaN fails both comparisons below and would be stored as it is, so it becomes 0 first.
    if (std::isnan(value)) {
        value = 0.0f;
    }
    fill_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

bool invokeBinding(const Binding& binding) {
    if (binding.target == nullptr || binding.target->destroyed()) {
        log::error("a control's binding to " + binding.type + "." + binding.operation +
                   " has no target object; nothing was called");
        return false;
    }
    // SetActive acts on the object itself, so it is handled before the search through the
    // components.
    if (binding.type == "GameObject" && binding.operation == "SetActive") {
        binding.target->setActive(binding.argument.b);
        return true;
    }
    for (const auto& c : binding.target->components()) {
        if (c->destroyed() || c->typeInfo() == nullptr || c->typeInfo()->name != binding.type) {
            continue;
        }
        const OperationInfo* op = c->typeInfo()->operation(binding.operation);
        if (op == nullptr) {
            // The first live component of the named type decides: if it lacks the operation, a
            // second one of that type is not tried and the call ends in the error below.
            break;
        }
        op->call(*c, binding.argument);
        return true;
    }
    log::error("a control's binding names " + binding.type + "." + binding.operation +
               ", which object " + binding.target->path() + " does not offer; nothing was called");
    return false;
}

std::string shownText(const Text& text, const Translations& translations) {
    if (text.literal) {
        return text.text;
    }
    if (text.args.empty()) {
        return std::string(translations.translate(text.text));
    }
    return translations.format(text.text, text.args);
}

std::string shownLabel(const Button& button, const Translations& translations) {
    return button.literalLabel ? button.label : std::string(translations.translate(button.label));
}

std::string shownLabel(const Toggle& toggle, const Translations& translations) {
    return std::string(translations.translate(toggle.label));
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // Copy: a handler may change this button's bindings or destroy the scene around it.
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) {
        invokeBinding(b);
    }
    return true;
}

bool Toggle::press() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // A press only ever switches on; pressing a toggle that is already on keeps it on and runs its
    // bindings again. The others of the group go off before any binding runs.
    isOn_ = true;
    if (GameObject* group = gameObject().parent();
        group != nullptr && group->getComponent<ToggleGroup>() != nullptr) {
        for (GameObject* sibling : group->children()) {
            if (Toggle* other = sibling->getComponent<Toggle>();
                other != nullptr && other != this) {
                other->setIsOn(false);
            }
        }
    }
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) {
        invokeBinding(b);
    }
    return true;
}

float Slider::snapped(float value) const {
    // std::clamp hands NaN back unchanged, so it is caught first. With 4 steps, 0.6 becomes
    // round(2.4) / 4 = 0.5; with no steps the clamped value stays.
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return steps > 0 ? std::round(v * static_cast<float>(steps)) / static_cast<float>(steps) : v;
}

void Slider::setValue(float value) {
    value_ = snapped(value);
}

bool Slider::slide(float value) {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    const float next = snapped(value);
    // A value that snaps to the current one is accepted but calls no binding, as when Increase is
    // used at the upper end.
    if (next == value_) {
        return true;
    }
    value_ = next;
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) {
        invokeBinding(b);
    }
    return true;
}

void Slider::Increase() {
    // One step of the slider's own, or a tenth of the range when it has none; slide clamps what
    // runs past the end.
    slide(value_ + 1.0f / static_cast<float>(steps > 0 ? steps : 10));
}

void Slider::Decrease() {
    slide(value_ - 1.0f / static_cast<float>(steps > 0 ? steps : 10));
}

void Animator::play(const std::string& state) {
    // Asking for the state already playing leaves since_ alone, so repeated calls do not restart
    // it.
    if (state != current_) {
        current_ = state;
        since_ = engine().time();
    }
}

const Animator::StateLook* Animator::currentLook() const {
    for (const auto& s : states) {
        if (s.name == current_) {
            return &s;
        }
    }
    // Reached when no listed state has the current name, so callers must expect null.
    return nullptr;
}

}  // namespace platform
