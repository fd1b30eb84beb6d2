#pragma once
// UI layout and hit-testing: where each UI element lands in a window, and which control a
// press or a shortcut reaches. Pure functions over the engine's objects and a window
// size, shared by the desktop renderer (what to draw where) and the input router (what a
// press lands on), so the two can never disagree; tests call them with no window at all.
//
// The reference canvas is scaled uniformly and widened to fill the window; rects follow
// the customary anchor model; presses and shortcuts reach the top-most interactable
// control unless a blocking panel is in the way. docs/desktop.md has the exact rules.

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {
class InputBindings;

class Engine;
class GameObject;
class UiRect;
class Text;
class Image;
class Button;
class Toggle;
class Slider;
class Animator;

namespace ui {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

/// A rectangle in window pixels: x right, y down, (x, y) its top-left corner.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    float centerX() const { return x + width * 0.5f; }
    float centerY() const { return y + height * 0.5f; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The uniform scale from reference pixels to window pixels; 1 for an empty window.
float canvasScale(int windowWidth, int windowHeight);

/// The scale the UI is laid out and drawn at: the canvas scale times the interface scale
/// the application's display settings ask for (kept within their range).
float layoutScale(const Engine& engine, int windowWidth, int windowHeight);

/// Where a UiRect lands inside its parent's rect at the given scale (docs/desktop.md).
PixelRect placeRect(const UiRect& rect, const PixelRect& parent, float scale);

/// One UI element in draw order, with the components the renderer and the router use
/// (each null when absent or disabled).
struct UiNode {
    GameObject* object = nullptr;
    const UiRect* rect = nullptr;  // null: fills its parent's rect
    PixelRect bounds;
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    Animator* animator = nullptr;
    /// The scale the element is placed and drawn at: the layout scale, or less where the
    /// interface scale would push it out of its parent or onto a sibling (docs/desktop.md).
    float scale = 1.0f;
    /// Index of the nearest UI ancestor in the list, or -1 for elements on the canvas.
    int parent = -1;
    /// One past the last index of this element's descendants.
    std::size_t subtreeEnd = 0;
};

/// Lays out every active UI element of the engine for a window, in draw order.
std::vector<UiNode> layoutUi(const Engine& engine, int windowWidth, int windowHeight);

/// A pressable control: a button, a toggle or a slider.
struct ControlRef {
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;

    bool empty() const { return button == nullptr && toggle == nullptr && slider == nullptr; }
    explicit operator bool() const { return !empty(); }
    /// Clicks the button or presses the toggle; false when the control refused. A slider
    /// takes a press through slideTo instead.
    bool activate() const;
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

/// Sets a slider to the value under window x on its track `bounds` (a player's change).
/// The knob is as tall as the track and stays inside it: its centre runs from half a knob
/// inside the left end (0) to half a knob inside the right end (1).
bool slideTo(Slider& slider, const PixelRect& bounds, float x);

/// Whether the node carries a control that can be pressed now.
bool isInteractable(const UiNode& node);

/// Whether a blocking panel drawn above node `index` (outside its own subtree) covers the
/// node's centre, so neither a press nor a shortcut reaches it.
bool coveredByBlocker(const std::vector<UiNode>& nodes, std::size_t index);

/// What a press at pixel (x, y) reaches: the index of the node that takes it, or -1
/// when it falls on nothing. `control` is set when that node is a control (and left
/// empty when a blocking panel swallowed the press).
struct PressTarget {
    int node = -1;
    ControlRef control;
};
PressTarget pressTargetAt(const std::vector<UiNode>& nodes, float x, float y);

/// The control a press at (x, y) reaches, or an empty reference.
ControlRef controlAt(const std::vector<UiNode>& nodes, float x, float y);

/// The control a physical key (PhysicalKeys.h: "Escape", "Return", "Space", "P") reaches.
/// A control naming an `action` that `bindings` knows answers that action's bound keys
/// and its `extraKey`; any other control answers its `key` and `extraKey`.
ControlRef controlForKey(const std::vector<UiNode>& nodes, std::string_view keyName,
                         const InputBindings* bindings = nullptr);

/// The control a pad input ("a", "b", "start", "righttrigger", ...) reaches, alike.
ControlRef controlForPadButton(const std::vector<UiNode>& nodes, std::string_view button,
                               const InputBindings* bindings = nullptr);

}  // namespace ui
}  // namespace platform
