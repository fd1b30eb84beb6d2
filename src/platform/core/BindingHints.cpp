#include "platform/core/BindingHints.h"

#include "platform/core/Engine.h"
#include "platform/core/InputBindings.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Ui.h"

namespace platform {
namespace {

// Appends the action's label to `out`, with no strings of its own: hints are shown anew
// every frame.
void appendLabel(std::string& out, const InputBindings& bindings, const InputAction& action,
                 bool pad, PadStyle style) {
    if (pad) {
        const std::string_view input = bindings.boundName(action, BindingSlot::Pad);
        if (input.empty()) {
            out += "unbound";
        } else {
            out += padInputLabel(input, style);
        }
        return;
    }
    bool any = false;
    for (BindingSlot slot : {BindingSlot::Key, BindingSlot::AltKey}) {
        const std::string_view key = bindings.boundName(action, slot);
        if (!key.empty()) {
            if (any) {
                out += '/';
            }
            out += keyLabel(key);
            any = true;
        }
    }
    if (!any) {
        out += "unbound";
    }
}

// Walks a hint: `onText` gets each stretch of text as written (ids that are not actions
// included), `onAction` each action named.
template <class OnText, class OnAction>
void walkHint(std::string_view text, const InputBindings& bindings, OnText onText,
              OnAction onAction) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            onText(text.substr(at));
            break;
        }
        onText(text.substr(at, open - at));
        const std::string_view id = text.substr(open + 1, close - open - 1);
        if (const InputAction* action = bindings.find(id)) {
            onAction(*action);
        } else {
            onText(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
}

}  // namespace

std::string expandBindingHints(std::string_view text, const InputBindings& bindings, bool pad,
                               PadStyle style) {
    std::string out;
    walkHint(
        text, bindings, [&](std::string_view stretch) { out.append(stretch); },
        [&](const InputAction& action) { appendLabel(out, bindings, action, pad, style); });
    return out;
}

void BindingHintText::awake() {
    text_ = gameObject().getComponent<Text>();
}

void BindingHintText::onEnable() {
    update();
}

void BindingHintText::parse(const InputBindings& bindings) {
    parsedHint_ = hint;
    parsedActionCount_ = bindings.actionCount();
    pieces_.clear();
    const std::string_view text = parsedHint_;
    walkHint(
        text, bindings,
        [&](std::string_view stretch) {
            pieces_.push_back(
                {static_cast<std::size_t>(stretch.data() - text.data()), stretch.size(), nullptr});
        },
        [&](const InputAction& action) {
            pieces_.push_back({0, 0, &action});
        });
    parsed_ = true;
}

void BindingHintText::update() {
    if (text_ == nullptr) {
        return;
    }
    const InputBindings& bindings = engine().bindings();
    // The actions a hint names are known by their place among the bindings' actions, which
    // stays while no action is added.
    if (!parsed_ || hint != parsedHint_ || bindings.actionCount() != parsedActionCount_) {
        parse(bindings);
    }
    const PadStyle style = inputState().padStyle;
    shown_.clear();
    for (const Piece& piece : pieces_) {
        if (piece.action != nullptr) {
            appendLabel(shown_, bindings, *piece.action, pad, style);
        } else {
            shown_.append(parsedHint_, piece.at, piece.length);
        }
    }
    if (text_->text != shown_) {
        text_->text = shown_;
    }
}

}  // namespace platform
