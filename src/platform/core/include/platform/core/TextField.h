#pragma once
// A line of text the player types: a level's title in the editor. The object carries a
// Button (the field's face: a click, the focus and confirm reach it, and its binding calls
// TextField.BeginEditing) and a Text (on the object or a child named "Value") that shows
// what is typed, or the placeholder while it is empty.
//
// While a field is being edited it holds the input capture (InputEvents.h), so no key
// reaches a shortcut: typed characters arrive through typeText (the desktop's text-input
// events, the automation driver's `type`), Backspace takes back the last character, Return
// (or the pad's a) keeps the text and calls the field's `operation` on `target` with it,
// Escape (or b) puts back what was there. One field at a time; leaving the screen keeps
// nothing typed. Main thread only.

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace platform {

class GameObject;
class Text;

class TextField : public Behaviour {
  public:
    static constexpr int kMaxLength = 200;

    std::string text;
    /// Shown, in the muted colour, while `text` is empty (translated like any content text).
    std::string placeholder;
    /// The most characters (code points) the field takes, 1 to kMaxLength.
    int maxLength = 60;
    /// What Return calls with the text: `operation` of the behaviour `type` on `target`.
    GameObject* target = nullptr;
    std::string type;
    std::string operation;

    void BeginEditing();
    bool editing() const { return editing_; }
    /// Adds the printable characters of `utf8` (control characters and what passes
    /// maxLength are dropped).
    void typeIn(std::string_view utf8);
    void eraseLast();
    /// Keeps the text and calls the operation with it.
    void commit();
    /// Puts back the text from before the edit.
    void cancel();

    /// The field being edited now, or null.
    static TextField* editingNow();

    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    void endEditing();
    void show();

    Text* display_ = nullptr;
    bool editing_ = false;
    std::string before_;
};

/// Hands typed text to the field being edited; false when none is.
bool typeText(std::string_view utf8);

}  // namespace platform
