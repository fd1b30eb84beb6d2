/*
 * Turns the tree of active objects into a flat list of UiNodes with pixel bounds, and answers
 * questions about that list. layoutUi picks the scales and visit appends each element before its
 * children, in draw order, so a later node lies on top of an earlier one; parent and subtreeEnd
 * keep the tree's shape as indexes into the list. Lookups by position, key or pad button therefore
 * search from the back and take the topmost match. Nodes hold plain pointers to objects and
 * components, so a list must not be used after those are destroyed, and a change to the tree needs
 * a new layout.
 */
#include "platform/core/UiLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/DisplaySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

namespace platform::ui {
namespace {

template <class T>
T* enabledComponent(const GameObject& object) {
    T* c = object.getComponent<T>();
    // A disabled component counts as missing, so the pointers in a UiNode were enabled at the time
    // of the layout.
    return c != nullptr && c->enabled() ? c : nullptr;
}

int layerOf(const GameObject& object) {
    const UiRect* rect = enabledComponent<UiRect>(object);
    // Objects without an enabled UiRect sort as layer 0, among the rects of that layer.
    return rect == nullptr ? 0 : rect->layer;
}

std::vector<GameObject*> drawOrder(std::vector<GameObject*> siblings) {
    // The sort must be stable: siblings on the same layer keep their order in the tree, which
    // decides what lies on top.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](GameObject* a, GameObject* b) { return layerOf(*a) < layerOf(*b); });
    return siblings;
}

constexpr float kSlack = 0.5f;  // pixels of rounding a fit may run over

bool inside(const PixelRect& r, const PixelRect& box) {
    // In a box ending at 100, a right edge at 100.4 still fits and one at 100.6 does not.
    return r.x >= box.x - kSlack && r.y >= box.y - kSlack &&
           r.x + r.width <= box.x + box.width + kSlack &&
           r.y + r.height <= box.y + box.height + kSlack;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    // Rects must cross by more than the slack on both axes, so panels that only touch, or share a
    // rounded edge, stay apart.
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// A rect stretched over its whole parent lands in the same place at every scale, but for its
// margins.
bool fillsParent(const UiRect& rect) {
    return rect.anchorMin.x <= 0.0f && rect.anchorMin.y <= 0.0f && rect.anchorMax.x >= 1.0f &&
           rect.anchorMax.y >= 1.0f;
}

// A rect that shares the room of a parent, with the rects that fill the parent on the way
// to it (outermost first).
struct RoomRect {
    const UiRect* rect = nullptr;
    std::vector<const UiRect*> through;
};

PixelRect placeInRoom(const RoomRect& r, const PixelRect& room, float scale) {
    // Each filling rect is placed inside the one before it, so the margins of nested screens add
    // up on the way to the rect itself.
    PixelRect bounds = room;
    for (const UiRect* fill : r.through) {
        bounds = placeRect(*fill, bounds, scale);
    }
    return placeRect(*r.rect, bounds, scale);
}

// The rects that share the room of `children`'s parent: the children with a UiRect, and
// through children that have no UI of their own or fill the parent (a screen over the
// canvas), theirs as well, so panels of one screen keep apart from each other.
void roomRects(const std::vector<GameObject*>& children, std::vector<const UiRect*>& through,
               std::vector<RoomRect>& out) {
    for (GameObject* child : children) {
        if (!child->activeInHierarchy() || child->destroyed()) {
            continue;
        }
        if (const UiRect* rect = enabledComponent<UiRect>(*child)) {
            // The copy of through is taken before this rect is added to it, so it lists only the
            // rects around this one.
            out.push_back({rect, through});
            if (fillsParent(*rect)) {
                through.push_back(rect);
                roomRects(child->children(), through, out);
                // Restores the list for the next sibling, which does not lie inside this rect.
                through.pop_back();
            }
        } else if (enabledComponent<Text>(*child) == nullptr &&
                   enabledComponent<Image>(*child) == nullptr &&
                   enabledComponent<Button>(*child) == nullptr &&
                   enabledComponent<Toggle>(*child) == nullptr &&
                   enabledComponent<Slider>(*child) == nullptr) {
            // The child takes no room of its own, so through passes on unchanged. A child that
            // draws something but has no UiRect is not entered; visit fits its children
            // separately.
            roomRects(child->children(), through, out);
        }
    }
}

// The smallest rect holding both.
PixelRect hull(const PixelRect& a, const PixelRect& b) {
    // For spans 0 to 100 and 90 to 120, this gives 0 to 120.
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

// Whether the rects placed at `scale` keep what they have at `base`: each one stays within
// the room (one that runs past it at `base` runs no further), and no two that are apart
// come to overlap.
bool keepsTheLayout(const std::vector<RoomRect>& rects, const std::vector<PixelRect>& atBase,
                    const PixelRect& room, float scale) {
    std::vector<PixelRect> placed;
    placed.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        placed.push_back(placeInRoom(rects[i], room, scale));
        // The allowed area is the room widened by the rect's place at base, so a rect that already
        // stuck out there does not fail every larger scale.
        if (!inside(placed[i], hull(room, atBase[i]))) {
            return false;
        }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // Pairs that overlap at base are taken as meant to, and only a new overlap fails the
            // scale.
            if (!overlap(atBase[i], atBase[j]) && overlap(placed[i], placed[j])) {
                return false;
            }
        }
    }
    return true;
}

// The scale for `children` laid out in `room`: the player's interface scale where they have
// room for it, else the largest between the base scale and that which keeps the layout.
float fittedScale(const std::vector<GameObject*>& children, const PixelRect& room, float base,
                  float scale) {
    // Only enlarging past the base scale can push things out of place, so smaller scales are used
    // without a test.
    if (scale <= base) {
        return scale;
    }
    std::vector<RoomRect> rects;
    std::vector<const UiRect*> through;
    roomRects(children, through, rects);
    if (rects.empty()) {
        // Nothing here can collide, so the full scale goes on to the levels below.
        return scale;
    }
    std::vector<PixelRect> atBase;
    atBase.reserve(rects.size());
    for (const RoomRect& r : rects) {
        atBase.push_back(placeInRoom(r, room, base));
    }
    if (keepsTheLayout(rects, atBase, room, scale)) {
        return scale;
    }
    // Halves the range eight times. low starts at base, which keeps its own layout, and moves only
    // to scales that passed, so the result keeps the layout too. From 1 to 2 the final range is
    // 1/256, about 0.004, wide.
    float low = base;
    float high = scale;
    for (int step = 0; step < 8; ++step) {
        const float mid = 0.5f * (low + high);
        (keepsTheLayout(rects, atBase, room, mid) ? low : high) = mid;
    }
    return low;
}

void visit(GameObject& object, const PixelRect& parentBounds, int parentIndex, float base,
           float scale, std::vector<UiNode>& out) {
    // Leaving here drops the whole subtree from the list, so hidden screens can be neither hit nor
    // focused.
    if (!object.activeInHierarchy() || object.destroyed()) {
        return;
    }
    UiNode node;
    node.object = &object;
    node.rect = enabledComponent<UiRect>(object);
    node.text = enabledComponent<Text>(object);
    node.image = enabledComponent<Image>(object);
    node.button = enabledComponent<Button>(object);
    node.toggle = enabledComponent<Toggle>(object);
    node.slider = enabledComponent<Slider>(object);
    node.animator = enabledComponent<Animator>(object);
    // An animator alone does not make an element: its object gets no node, and its children attach
    // to the nearest UI ancestor.
    const bool isUi = node.rect != nullptr || node.text != nullptr || node.image != nullptr ||
                      node.button != nullptr || node.toggle != nullptr || node.slider != nullptr;

    PixelRect bounds = parentBounds;
    int childParent = parentIndex;
    // Kept as an index because the visits to the children append to out and may move its storage,
    // which would break a reference.
    std::size_t index = out.size();
    if (isUi) {
        // An element without a rect covers the same area as its parent.
        node.bounds =
            node.rect != nullptr ? placeRect(*node.rect, parentBounds, scale) : parentBounds;
        node.parent = parentIndex;
        node.scale = scale;
        bounds = node.bounds;
        out.push_back(node);
        childParent = static_cast<int>(index);
    }
    // An element without UI passes its parent's scale on: its children are its parent's.
    const float childScale = isUi ? fittedScale(object.children(), bounds, base, scale) : scale;
    // The children are placed in this element's bounds but with the scale fitted for them, so a
    // crowded panel can hold its contents smaller than other panels do.
    for (GameObject* child : drawOrder(object.children())) {
        visit(*child, bounds, childParent, base, childScale, out);
    }
    if (isUi) {
        // Children have been appended by now, so this is one past the last descendant: a panel at
        // index 3 with two childless elements at 4 and 5 gets 6.
        out[index].subtreeEnd = out.size();
    }
}

bool sameName(std::string_view a, std::string_view b) {
    // Two empty names do not match, so a control without a shortcut does not answer to an empty
    // name.
    if (a.size() != b.size() || a.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool blocks(const UiNode& node) {
    return node.rect != nullptr && node.rect->blocksInput;
}

ControlRef controlOf(const UiNode& node) {
    // At most one pointer is set, to the first interactable control in the order button, toggle,
    // slider; with none the result is empty.
    ControlRef ref;
    if (node.button != nullptr && node.button->interactable) {
        ref.button = node.button;
    } else if (node.toggle != nullptr && node.toggle->interactable) {
        ref.toggle = node.toggle;
    } else if (node.slider != nullptr && node.slider->interactable) {
        ref.slider = node.slider;
    }
    return ref;
}

// `named(control, name)` says whether a button or toggle answers to the name.
template <class Named>
ControlRef controlForName(const std::vector<UiNode>& nodes, std::string_view name, Named named) {
    // Runs from the last node to the first, so the topmost control wins when several carry the
    // same shortcut.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        // This test also guarantees that controlOf sets one pointer, which makes the toggle safe
        // to dereference below once button and slider are ruled out.
        if (!isInteractable(node)) {
            continue;
        }
        const ControlRef ref = controlOf(node);
        if (ref.slider != nullptr) {
            continue;  // sliders answer to no shortcut name
        }
        const bool answers =
            ref.button != nullptr ? named(*ref.button, name) : named(*ref.toggle, name);
        // A covered match does not end the search; an uncovered control further down may still
        // answer.
        if (answers && !coveredByBlocker(nodes, i)) {
            return ref;
        }
    }
    return {};
}

template <typename Control>
const InputAction* actionOf(const Control& c, const InputBindings* bindings) {
    // Null means that the control has no action to go by, and the callers then compare its fixed
    // key or pad button.
    return bindings != nullptr && !c.action.empty() ? bindings->find(c.action) : nullptr;
}

}  // namespace

float canvasScale(int windowWidth, int windowHeight) {
    // A window without area would give a scale of 0 or less, so it gets 1 instead.
    if (windowWidth <= 0 || windowHeight <= 0) {
        return 1.0f;
    }
    // The smaller ratio lets the reference area fit both ways: a window 1.5 times its width and
    // 1.2 times its height gives 1.2.
    return std::min(static_cast<float>(windowWidth) / kReferenceWidth,
                    static_cast<float>(windowHeight) / kReferenceHeight);
}

float layoutScale(const Engine& engine, int windowWidth, int windowHeight) {
    const Application* app = engine.appOrNull();
    // Without an application there are no display settings to read, and the smallest interface
    // scale applies.
    const float asked = app != nullptr ? app->display().uiScale : DisplaySettings::kMinUiScale;
    // NaN would come through std::clamp unchanged and spoil every bound computed from it.
    const float ui = std::isnan(asked) ? DisplaySettings::kMinUiScale
                                       : std::clamp(asked, DisplaySettings::kMinUiScale,
                                                    DisplaySettings::kMaxUiScale);
    return canvasScale(windowWidth, windowHeight) * ui;
}

PixelRect placeRect(const UiRect& rect, const PixelRect& parent, float scale) {
    // Work in a y-up frame whose origin is the parent's bottom-left corner, then flip.
    const float boxMinX = parent.width * rect.anchorMin.x;
    const float boxMaxX = parent.width * rect.anchorMax.x;
    const float boxMinY = parent.height * rect.anchorMin.y;
    const float boxMaxY = parent.height * rect.anchorMax.y;
    // size adds to the span between the anchors, so a negative size on a stretched rect leaves a
    // margin. If the margin exceeds the span, the width stops at 0.
    const float width = std::max(0.0f, boxMaxX - boxMinX + rect.size.x * scale);
    const float height = std::max(0.0f, boxMaxY - boxMinY + rect.size.y * scale);
    const float pivotX = boxMinX + rect.pivot.x * (boxMaxX - boxMinX) + rect.offset.x * scale;
    const float pivotY = boxMinY + rect.pivot.y * (boxMaxY - boxMinY) + rect.offset.y * scale;
    const float minX = pivotX - rect.pivot.x * width;
    const float minY = pivotY - rect.pivot.y * height;
    // The top edge is measured down from the parent's top: in a parent 100 high, a rect with minY
    // 10 and height 30 starts at 100 - 40 = 60.
    return {parent.x + minX, parent.y + parent.height - (minY + height), width, height};
}

std::vector<UiNode> layoutUi(const Engine& engine, int windowWidth, int windowHeight) {
    std::vector<UiNode> out;
    const float base = canvasScale(windowWidth, windowHeight);
    const float scale = layoutScale(engine, windowWidth, windowHeight);
    // Negative window sizes become 0 so that the bounds are not turned inside out.
    const PixelRect canvas{0.0f, 0.0f, static_cast<float>(std::max(windowWidth, 0)),
                           static_cast<float>(std::max(windowHeight, 0))};
    const std::vector<GameObject*> roots = engine.roots();
    // All roots share the canvas as one room, so panels under different roots are kept apart as
    // well.
    const float rootScale = fittedScale(roots, canvas, base, scale);
    for (GameObject* root : drawOrder(roots)) {
        // A parent index of -1 marks the top of the tree, and climbs through the parents end
        // there.
        visit(*root, canvas, -1, base, rootScale, out);
    }
    return out;
}

bool ControlRef::activate() const {
    if (button != nullptr) {
        return button->click();
    }
    if (toggle != nullptr) {
        return toggle->press();
    }
    // A slider, like an empty reference, has nothing to press; it needs a position or a step.
    return false;
}

bool isInteractable(const UiNode& node) {
    // Asked again here because the object may have been switched off since the layout was made.
    if (node.object == nullptr || !node.object->activeInHierarchy()) {
        return false;
    }
    return (node.button != nullptr && node.button->interactable) ||
           (node.toggle != nullptr && node.toggle->interactable) ||
           (node.slider != nullptr && node.slider->interactable);
}

bool coveredByBlocker(const std::vector<UiNode>& nodes, std::size_t index) {
    const UiNode& node = nodes[index];
    const float cx = node.bounds.centerX();
    const float cy = node.bounds.centerY();
    // Starting at subtreeEnd leaves out the node and its descendants, and its ancestors come
    // earlier in the list, so none of them can cover it. Only the centre is tested: a blocker over
    // one corner does not count.
    for (std::size_t i = node.subtreeEnd; i < nodes.size(); ++i) {
        if (blocks(nodes[i]) && nodes[i].bounds.contains(cx, cy)) {
            return true;
        }
    }
    return false;
}

bool slideTo(Slider& slider, const PixelRect& bounds, float x) {
    // The knob is as wide as the bar is high, and its centre travels over the rest. For a bar at x
    // 100, 220 wide and 20 high, travel is 200, and x = 160 gives (160 - 100 - 10) / 200 = 0.25. A
    // bar with no travel gives 0.
    const float knob = std::min(bounds.height, bounds.width);
    const float travel = bounds.width - knob;
    return slider.slide(travel > 0.0f ? (x - bounds.x - knob * 0.5f) / travel : 0.0f);
}

PressTarget pressTargetAt(const std::vector<UiNode>& nodes, float x, float y) {
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        if (!node.bounds.contains(x, y)) {
            continue;
        }
        // Tested before blocks, so a control whose own rect blocks input can still be pressed.
        if (isInteractable(node)) {
            return {static_cast<int>(i), controlOf(node)};
        }
        if (blocks(node)) {
            // The index is given without a control, so a caller can tell a press stopped by a
            // blocker from one that hit a control. Nodes that do neither let the press through to
            // what lies below.
            return {static_cast<int>(i), {}};
        }
    }
    return {};
}

ControlRef controlAt(const std::vector<UiNode>& nodes, float x, float y) {
    // Empty both when nothing is there and when a blocker stops the press; use pressTargetAt to
    // tell these apart.
    return pressTargetAt(nodes, x, y).control;
}

ControlRef controlForKey(const std::vector<UiNode>& nodes, std::string_view keyName,
                         const InputBindings* bindings) {
    return controlForName(nodes, keyName, [bindings](const auto& c, std::string_view name) {
        // Checked at compile time, because the lambda is also instantiated for control types
        // without an extraKey. The extra key answers whatever the control's action is bound to.
        if constexpr (requires { c.extraKey; }) {
            if (sameName(c.extraKey, name)) {
                return true;
            }
        }
        if (const InputAction* a = actionOf(c, bindings)) {
            // Once the action is found its bindings alone decide, so a rebound control no longer
            // answers to the key set on it.
            return bindings->answersKey(*a, name);
        }
        return sameName(c.key, name);
    });
}

ControlRef controlForPadButton(const std::vector<UiNode>& nodes, std::string_view button,
                               const InputBindings* bindings) {
    return controlForName(nodes, button, [bindings](const auto& c, std::string_view name) {
        // Same order as for keys: the extra button, then the bindings of the action, and the
        // control's own padButton only when no action is found.
        if constexpr (requires { c.extraPadButton; }) {
            if (sameName(c.extraPadButton, name)) {
                return true;
            }
        }
        if (const InputAction* a = actionOf(c, bindings)) {
            return bindings->answersPad(*a, name);
        }
        return sameName(c.padButton, name);
    });
}

}  // namespace platform::ui
