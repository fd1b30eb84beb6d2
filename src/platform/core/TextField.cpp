/*
 * Lets the player edit one line of text with keyboard or pad. A single shared pointer names the
 * field being edited, so at most one is active. BeginEditing() saves the old text and captures
 * input; characters then arrive through typeText(), while keys erase, commit or cancel. Both ways
 * out pass through endEditing(), which releases the pointer and the capture.
 */
#include "platform/core/TextField.h"

#include "platform/core/GameObject.h"
#include "platform/core/InputEvents.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

namespace platform {
namespace {

TextField*& current() {
    static TextField* field = nullptr;
    return field;
}

// Bytes of the UTF-8 sequence starting with `lead` (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
    // The highest lead bytes are tested first: 0xE2 fails the first test, passes the second and
    // gives 3.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so "né", three bytes long, counts
// as 2.
std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

}  // namespace

TextField* TextField::editingNow() {
    return current();
}

// The Text may sit on this object or on a child called "Value". With neither, display_ stays null
// and show() does nothing.
void TextField::awake() {
    display_ = gameObject().getComponent<Text>();
    if (display_ == nullptr) {
        if (GameObject* value = gameObject().findChild("Value")) {
            display_ = value->getComponent<Text>();
        }
    }
    show();
}

void TextField::update() {
    show();
}

// A field disabled while editing would otherwise keep the input capture.
void TextField::onDisable() {
    if (editing_) {
        cancel();
    }
}

void TextField::BeginEditing() {
    if (editing_) {
        return;
    }
    if (TextField* other = current(); other != nullptr && other != this) {
        // The other field gets its old text back and gives up the capture before this one takes
        // it.
        other->cancel();
    }
    editing_ = true;
    before_ = text;
    current() = this;
    setInputCapture([this](InputDevice device, std::string_view name, bool repeat) {
        const InputState::NoCase less;
        // NoCase is an ordering, so two names are equal when neither sorts before the other.
        auto is = [&](std::string_view key) { return !less(name, key) && !less(key, name); };
        // Repeats are swallowed, so a held Return cannot commit more than once.
        if (repeat) {
            // A held Backspace keeps taking back characters, as in any text box.
            if (device == InputDevice::Keyboard && is("Backspace")) {
                eraseLast();
            }
            return true;
        }
        if (device == InputDevice::Pad) {
            if (is("a")) {
                commit();
            } else if (is("b")) {
                cancel();
            }
        } else if (is("Return") || is("Keypad Enter")) {
            commit();
        } else if (is("Escape")) {
            cancel();
        } else if (is("Backspace")) {
            eraseLast();
        }
        return true;  // while typing, no key is a shortcut
    });
    show();
}

void TextField::typeIn(std::string_view utf8) {
    if (!editing_) {
        return;
    }
    // The limit counts characters, not bytes, and is kept between 1 and kMaxLength, so a maxLength
    // of 0 still allows one character.
    const int most = maxLength < 1 ? 1 : (maxLength > kMaxLength ? kMaxLength : maxLength);
    std::size_t have = codePoints(text);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Cut to what is left, so a sequence broken off at the end is not read past.
        const std::size_t len = std::min(sequenceLength(lead), utf8.size() - i);
        const bool control = lead < 0x20 || lead == 0x7F;
        const bool stray = (lead & 0xC0) == 0x80;
        // With room for one more character, typing "é1" adds both bytes of "é" and drops the "1".
        if (!control && !stray && have < static_cast<std::size_t>(most)) {
            text.append(utf8.substr(i, len));
            ++have;
        }
        i += len;
    }
    show();
}

void TextField::eraseLast() {
    if (!editing_ || text.empty()) {
        return;
    }
    // Steps back over continuation bytes to the lead byte, so a character of several bytes goes as
    // a whole.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.erase(end);
    show();
}

void TextField::commit() {
    if (!editing_) {
        return;
    }
    // Editing ends before the operation runs, so the operation may start editing again, here or in
    // another field.
    endEditing();
    if (target != nullptr && !operation.empty()) {
        Binding call;
        call.target = target;
        call.type = type;
        call.operation = operation;
        call.argument.kind = ArgKind::String;
        call.argument.s = text;
        invokeBinding(call);
    }
}

void TextField::cancel() {
    if (!editing_) {
        return;
    }
    // Restored first, because endEditing() redraws the field.
    text = before_;
    endEditing();
}

void TextField::endEditing() {
    editing_ = false;
    if (current() == this) {
        current() = nullptr;
        clearInputCapture();
    }
    show();
}

void TextField::show() {
    if (display_ == nullptr) {
        return;
    }
    // Called every frame (text and placeholder are fields a script or the game may set):
    // the Text is written only when what it shows differs. The player's own words are
    // shown as typed, never looked up in the catalogue; the placeholder is translated.
    const bool placeholderShown = text.empty() && !editing_;
    const bool literal = !placeholderShown;
    // An empty field being edited shows only the cursor bar, not the placeholder.
    std::string shown = placeholderShown ? placeholder : editing_ ? text + "|" : text;
    if (display_->text != shown || display_->literal != literal || !display_->args.empty()) {
        display_->setMessage(std::move(shown), {});
        display_->literal = literal;
    }
}

bool typeText(std::string_view utf8) {
    TextField* field = TextField::editingNow();
    if (field == nullptr) {
        return false;
    }
    field->typeIn(utf8);
    return true;
}

}  // namespace platform
