#pragma once
// UI layout and hit-testing: where each UI element lands in a window, and which control a
// press or a shortcut reaches. Pure functions over the engine's objects and a window
// size, shared by the desktop renderer (what to draw where) and the input router (what a
// press lands on), so the two can never disagree; tests call them with no window at all.
//
// Scaling. The 1280 x 720 reference canvas is scaled uniformly by
//     scale = min(windowWidth / 1280, windowHeight / 720)
// and the canvas is then widened (or heightened) to fill the whole window: at 1280 x 720
// it is the reference, at 1920 x 1080 every element is 1.5 times larger, and at 800 x 600
// (scale 0.625) the canvas is 1280 x 960 reference pixels. Anchors are fractions of that
// full canvas, so an element anchored to an edge or a corner stays on the real window
// edge, stretched panels stretch, and nothing is letterboxed. Sizes and offsets are
// reference pixels times the scale, so text and buttons keep their proportions.
//
// Placement of one UiRect inside its parent's rect (all in reference pixels, y up), the
// customary anchor model:
//     anchor box   = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
//     rect size    = anchor box size + size          (size adds to a stretched axis)
//     pivot point  = anchor box min + pivot * anchor box size + offset
//     rect min     = pivot point - pivot * rect size
// So with anchorMin == anchorMax the rect has exactly `size`, with its pivot `offset` away
// from the anchor point; with anchors [0, 0]..[1, 1] and size [0, 0] it fills the parent.
// A negative resulting size is clamped to 0.
//
// Draw order. Only objects active in the hierarchy take part. Every UI element is drawn
// after its parent; siblings in order of UiRect::layer, then child order (a stable
// sort). Root objects are siblings of each other. An object with UI components (Text,
// Image, Button, Toggle) but no UiRect fills its parent's rect; an object with neither
// is transparent: its children are laid out against its parent's rect.
//
// Presses. A press at a point lands on the top-most (last drawn) element under it that is
// an interactable control (an enabled Button or Toggle with interactable set) or a
// blocking panel (UiRect::blocksInput): a control takes it, a blocking panel swallows it.
// Non-interactable controls, texts and images let presses through.
//
// Shortcuts. A key (or a game-controller button) reaches the top-most interactable control
// whose `key` (`padButton`) names it, compared without regard to case, provided no
// blocking panel drawn above the control covers the control's centre: a popup's panel
// hides the shortcuts of the screen under it, just as it hides its buttons from the
// pointer.

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class UiRect;
class Text;
class Image;
class Button;
class Toggle;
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

/// Where a UiRect lands inside its parent's pixel rect at the given scale (see above).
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
    Animator* animator = nullptr;
    /// Index of the nearest UI ancestor in the list, or -1 for elements on the canvas.
    int parent = -1;
    /// One past the last index of this element's descendants.
    std::size_t subtreeEnd = 0;
};

/// Lays out every active UI element of the engine for a window, in draw order.
std::vector<UiNode> layoutUi(const Engine& engine, int windowWidth, int windowHeight);

/// A pressable control: a button or a toggle.
struct ControlRef {
    Button* button = nullptr;
    Toggle* toggle = nullptr;

    bool empty() const { return button == nullptr && toggle == nullptr; }
    explicit operator bool() const { return !empty(); }
    /// Clicks the button or presses the toggle; false when the control refused.
    bool activate() const;
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

/// Whether the node carries a control that can be pressed now.
bool isInteractable(const UiNode& node);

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

/// The control a keyboard key (SDL key name: "Escape", "Return", "Space", "P") reaches.
ControlRef controlForKey(const std::vector<UiNode>& nodes, std::string_view keyName);

/// The control a game-controller button ("a", "b", "start", ...) reaches.
ControlRef controlForPadButton(const std::vector<UiNode>& nodes, std::string_view button);

}  // namespace ui
}  // namespace platform
