/*
 * Replaces action ids in braces with the labels of the keys or pad input bound to them, and keeps
 * a Text component showing the result. Both public functions go through expandHints, which asks
 * labelOf for each action it finds. BindingHintText remembers what its last build was made from
 * and expands again when any of that differs; awake has to find the Text before update can do
 * anything.
 */
#include "platform/core/BindingHints.h"

#include "platform/core/Engine.h"
#include "platform/core/InputBindings.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Translations.h"
#include "platform/core/Ui.h"

namespace platform {
namespace {

std::string labelOf(const InputBindings& bindings, const InputAction& action, bool pad,
                    PadStyle style, std::string_view unbound) {
    if (pad) {
        const std::string input = bindings.bound(action, BindingSlot::Pad);
        return input.empty() ? std::string(unbound) : padInputLabel(input, style);
    }
    std::string out;
    // Two bound slots labelled A and B give "A/B"; with just the second one bound the result is
    // "B", without a slash.
    for (BindingSlot slot : {BindingSlot::Key, BindingSlot::AltKey}) {
        const std::string key = bindings.bound(action, slot);
        if (!key.empty()) {
            out += (out.empty() ? "" : "/") + keyLabel(key);
        }
    }
    return out.empty() ? std::string(unbound) : out;
}

std::string expandHints(std::string_view text, const InputBindings& bindings, bool pad,
                        PadStyle style, std::string_view unbound) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        // In "Press {jump} now", open is 6 and close is 11, so the id is the 4 characters from 7
        // on, and the scan resumes at 12. Inserted labels are not scanned again.
        const std::string_view id = text.substr(open + 1, close - open - 1);
        if (const InputAction* action = bindings.find(id)) {
            out += labelOf(bindings, *action, pad, style, unbound);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return out;
}

}  // namespace

std::string expandBindingHints(std::string_view text, const InputBindings& bindings, bool pad,
                               PadStyle style) {
    return expandHints(text, bindings, pad, style, "unbound");
}

std::string shownBindingHint(std::string_view hint, const Translations& translations,
                             const InputBindings& bindings, bool pad, PadStyle style) {
    // Translation comes before expansion, so each language can place the braces where its sentence
    // needs them.
    return expandHints(translations.translate(hint), bindings, pad, style,
                       translations.translate(tr("unbound")));
}

void BindingHintText::awake() {
    text_ = gameObject().getComponent<Text>();
}

void BindingHintText::onEnable() {
    update();
}

void BindingHintText::update() {
    if (text_ == nullptr) {
        return;
    }
    // Checked each frame, so a change of bindings or of language shows at once.
    const Translations& translations = engine().translations();
    const std::uint64_t stamp = engine().prefs().changeStamp();
    const std::uint64_t labels = keyLabelsRevision();
    const PadStyle style = inputState().padStyle;
    const Source& was = shownFrom_;
    // A stamp of 0 forces a rebuild on each call, whatever else is unchanged.
    if (stamp == 0 || stamp != was.stamp || labels != was.labels || pad != was.pad ||
        style != was.style || hint != was.hint || translations.language() != was.language) {
        shown_ = shownBindingHint(hint, translations, engine().bindings(), pad, style);
        shownFrom_ = Source{hint, translations.language(), stamp, labels, pad, style};
    }
    // Compared with the Text itself, so a text changed from elsewhere is put back on the next
    // update.
    if (text_->text != shown_) {
        text_->text = shown_;
    }
}

}  // namespace platform
