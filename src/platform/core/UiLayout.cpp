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
    return c != nullptr && c->enabled() ? c : nullptr;
}

int layerOf(const GameObject& object) {
    const UiRect* rect = enabledComponent<UiRect>(object);
    return rect == nullptr ? 0 : rect->layer;
}

std::vector<GameObject*> drawOrder(std::vector<GameObject*> siblings) {
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](GameObject* a, GameObject* b) { return layerOf(*a) < layerOf(*b); });
    return siblings;
}

void visit(GameObject& object, const PixelRect& parentBounds, int parentIndex, float scale,
           std::vector<UiNode>& out) {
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
    const bool isUi = node.rect != nullptr || node.text != nullptr || node.image != nullptr ||
                      node.button != nullptr || node.toggle != nullptr || node.slider != nullptr;

    PixelRect bounds = parentBounds;
    int childParent = parentIndex;
    std::size_t index = out.size();
    if (isUi) {
        node.bounds =
            node.rect != nullptr ? placeRect(*node.rect, parentBounds, scale) : parentBounds;
        node.parent = parentIndex;
        bounds = node.bounds;
        out.push_back(node);
        childParent = static_cast<int>(index);
    }
    for (GameObject* child : drawOrder(object.children())) {
        visit(*child, bounds, childParent, scale, out);
    }
    if (isUi) {
        out[index].subtreeEnd = out.size();
    }
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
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
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        if (!isInteractable(node)) {
            continue;
        }
        const ControlRef ref = controlOf(node);
        if (ref.slider != nullptr) {
            continue;  // sliders answer to no shortcut name
        }
        const bool answers =
            ref.button != nullptr ? named(*ref.button, name) : named(*ref.toggle, name);
        if (answers && !coveredByBlocker(nodes, i)) {
            return ref;
        }
    }
    return {};
}

}  // namespace

float canvasScale(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return 1.0f;
    }
    return std::min(static_cast<float>(windowWidth) / kReferenceWidth,
                    static_cast<float>(windowHeight) / kReferenceHeight);
}

float layoutScale(const Engine& engine, int windowWidth, int windowHeight) {
    const Application* app = engine.appOrNull();
    const float asked = app != nullptr ? app->display().uiScale : DisplaySettings::kMinUiScale;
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
    const float width = std::max(0.0f, boxMaxX - boxMinX + rect.size.x * scale);
    const float height = std::max(0.0f, boxMaxY - boxMinY + rect.size.y * scale);
    const float pivotX = boxMinX + rect.pivot.x * (boxMaxX - boxMinX) + rect.offset.x * scale;
    const float pivotY = boxMinY + rect.pivot.y * (boxMaxY - boxMinY) + rect.offset.y * scale;
    const float minX = pivotX - rect.pivot.x * width;
    const float minY = pivotY - rect.pivot.y * height;
    return {parent.x + minX, parent.y + parent.height - (minY + height), width, height};
}

std::vector<UiNode> layoutUi(const Engine& engine, int windowWidth, int windowHeight) {
    std::vector<UiNode> out;
    const float scale = layoutScale(engine, windowWidth, windowHeight);
    const PixelRect canvas{0.0f, 0.0f, static_cast<float>(std::max(windowWidth, 0)),
                           static_cast<float>(std::max(windowHeight, 0))};
    for (GameObject* root : drawOrder(engine.roots())) {
        visit(*root, canvas, -1, scale, out);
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
    return false;
}

bool isInteractable(const UiNode& node) {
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
    for (std::size_t i = node.subtreeEnd; i < nodes.size(); ++i) {
        if (blocks(nodes[i]) && nodes[i].bounds.contains(cx, cy)) {
            return true;
        }
    }
    return false;
}

bool slideTo(Slider& slider, const PixelRect& bounds, float x) {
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
        if (isInteractable(node)) {
            return {static_cast<int>(i), controlOf(node)};
        }
        if (blocks(node)) {
            return {static_cast<int>(i), {}};
        }
    }
    return {};
}

ControlRef controlAt(const std::vector<UiNode>& nodes, float x, float y) {
    return pressTargetAt(nodes, x, y).control;
}

ControlRef controlForKey(const std::vector<UiNode>& nodes, std::string_view keyName) {
    return controlForName(nodes, keyName, [](const auto& c, std::string_view name) {
        if constexpr (requires { c.extraKey; }) {
            if (sameName(c.extraKey, name)) {
                return true;
            }
        }
        return sameName(c.key, name);
    });
}

ControlRef controlForPadButton(const std::vector<UiNode>& nodes, std::string_view button) {
    return controlForName(nodes, button, [](const auto& c, std::string_view name) {
        if constexpr (requires { c.extraPadButton; }) {
            if (sameName(c.extraPadButton, name)) {
                return true;
            }
        }
        return sameName(c.padButton, name);
    });
}

}  // namespace platform::ui
