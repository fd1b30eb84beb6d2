#pragma once
// The UI model: texts, images, buttons, toggles and animators on scene objects.
//
// UI objects are laid out by a UiRect against a 1280 x 720 reference canvas: anchors in
// 0..1 of the parent rect, an offset and a size in reference pixels. Screens are plain
// objects shown by activating them. The headless engine keeps the model only; the desktop
// renderer draws it and routes presses to buttons and toggles.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Translations.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Sprite;

/// Placement of a UI element inside its parent's rect (or the canvas).
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{};  // pivot's offset from the anchor point, reference pixels, y up
    Vec2 size{100, 100};
    /// Draw order among siblings: higher is drawn later (on top). Ties keep child order.
    int layer = 0;
    /// A panel that takes every press inside it (overlays, popups, the splash).
    bool blocksInput = false;
    /// False: no control in this rect or below it takes the keyboard and pad focus (a
    /// driving screen, whose arrow keys and pad buttons drive the car).
    bool takesFocus = true;
    Color background{0, 0, 0, 0};
    float cornerRadius = 0.0f;
};

class Text : public Component {
  public:
    /// The text in English, the catalogue's msgid: it is translated where it is shown
    /// (shownText), so the object keeps the English text in every language.
    std::string text;
    /// The values filled into `text` where it is shown, when it is a format ("Level %s",
    /// platform/core/Tr.h); empty for a plain text.
    std::vector<std::string> args;
    float fontSize = 28.0f;  // reference pixels
    Color color{1, 1, 1, 1};
    std::string align = "center";  // "left", "center", "right"
    bool bold = false;
    /// Shown as it stands, never translated and with no values: a player's own words.
    bool literal = false;

    /// Sets a format and the values shown in it.
    void setMessage(std::string format, std::vector<std::string> values) {
        text = std::move(format);
        args = std::move(values);
    }
    void setMessage(const Message& message) { setMessage(message.format, message.args); }
};

/// A Text as the player reads it: translated into the language in force, its values filled in.
std::string shownText(const Text& text, const Translations& translations);

class Image : public Component {
  public:
    enum class FillMethod { Horizontal, Radial };
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Degrees the sprite's picture is turned clockwise on screen about its centre (a
    /// pointer aimed at something); the rect itself does not turn.
    float rotation = 0.0f;

    float fill() const { return fill_; }
    /// Kept within 0..1; NaN counts as 0.
    void setFill(float value);

  private:
    float fill_ = 1.0f;
};

/// One call a control makes: an operation of a component on a target object, or the
/// engine's own activate/deactivate of the target ("GameObject.SetActive").
struct Binding {
    GameObject* target = nullptr;
    std::string type;       // "GameManager", ..., or "GameObject"
    std::string operation;  // "StartGame", ..., or "SetActive"
    OpArgument argument;
};

/// A control's binding in content. Reading checks everything a click would need: the type
/// exists (or is "GameObject" with its one operation "SetActive", which takes a bool), the
/// operation exists on it, the argument suits the operation, and the target object exists
/// and carries a component of that type. Each failure is a ContentError.
template <>
struct FieldCodec<Binding> {
    static const char* label() { return "Binding"; }
    static void read(const json& j, Binding& out, FieldContext& context);
    static json write(const Binding& v, FieldContext& context);
};

/// Calls one binding now; false with a log line when its target or operation is missing.
bool invokeBinding(const Binding& binding);

class Button : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> bindings;
    /// Drawn on the button when no child text says otherwise; English, translated where
    /// shown (shownLabel).
    std::string label;
    /// The label is a name shown as written, never translated: a key's or a pad button's
    /// legend ("Start" on a pad is no "Start" button of the game's). Set by code.
    bool literalLabel = false;
    std::string key;        // keyboard shortcut, SDL key name ("Escape", "Return", "P")
    std::string padButton;  // game-controller button ("a", "b", "start", ...)
    /// A second shortcut for the same click, for a button whose screen keeps a shortcut
    /// that reaches the same operation from other screens too (instant retry).
    std::string extraKey;
    std::string extraPadButton;
    /// The player's control this button is a shortcut of (InputBindings.h: "MenuBack",
    /// "Pause"): its bound keys and pad input press the button in place of `key` and
    /// `padButton`, which then only name the defaults.
    std::string action;
    Color color{0.18f, 0.55f, 0.95f, 1};
    /// One option of a choice (a gear, sound on or off): the option in force is `selected`
    /// and is drawn in `color` with a ring, never dimmed, even while not interactable (the
    /// chosen option often is not); the others are drawn plain, so the colours say which
    /// option holds.
    bool choice = false;
    /// The option in force, for a `choice` button; set by code.
    bool selected = false;
    /// The control the keyboard and pad focus starts on when its screen shows (UiFocus.h).
    bool focusFirst = false;

    /// A player's click: calls every binding, in order, when interactable and active.
    /// Returns whether the click was taken.
    bool click();
};

/// A button's own label as the player reads it, in the language in force.
std::string shownLabel(const Button& button, const Translations& translations);

class Toggle : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> bindings;
    std::string label;
    std::string key;
    std::string padButton;
    /// As Button::action.
    std::string action;
    bool focusFirst = false;  // as Button::focusFirst

    bool isOn() const { return isOn_; }
    /// Sets the on state from code: calls nothing.
    void setIsOn(bool on) { isOn_ = on; }
    /// A player's press: turns the toggle on and calls its bindings (when interactable
    /// and active). Returns whether the press was taken.
    bool press();

  private:
    bool isOn_ = false;
};

/// A toggle's label as the player reads it, in the language in force.
std::string shownLabel(const Toggle& toggle, const Translations& translations);

/// A value from 0 to 1 the player sets: a press on the track sets the value under it, and
/// the Increase and Decrease operations (for +/- buttons or keys) move it by one step.
/// Every change a player makes calls the bindings, which read value().
class Slider : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> bindings;
    /// The value snaps to multiples of 1/steps; 0 leaves it free (then a step is a tenth).
    int steps = 10;
    Color color{0.18f, 0.55f, 0.95f, 1};
    bool focusFirst = false;  // as Button::focusFirst

    float value() const { return value_; }
    /// Sets the value from code: clamped to 0..1 (NaN counts as 0), snapped; calls nothing.
    void setValue(float value);
    /// A player's change: sets the value as setValue does and, when interactable and
    /// active, calls the bindings if the value changed. Returns whether it was taken.
    bool slide(float value);
    /// One step up or down, as a player's change.
    void Increase();
    void Decrease();

  private:
    float snapped(float value) const;
    float value_ = 0.0f;
};

/// Makes the toggles on its object's children one choice: a player's press on one of them
/// turns the others off. Setting a toggle from code leaves the others alone.
class ToggleGroup : public Component {};

/// Plays named states; the desktop renderer draws the look each state names.
class Animator : public Component {
  public:
    struct StateLook {
        std::string name;
        Color tint{1, 1, 1, 1};
        bool pulse = false;  // blink to draw the eye
    };
    std::vector<StateLook> states;

    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    /// The look of the current state, or null when the scene names none for it.
    const StateLook* currentLook() const;
    /// Game time at which the current state was entered (a repeated play keeps it).
    double stateSince() const { return since_; }

  private:
    std::string current_;
    double since_ = 0.0;
};

}  // namespace platform
