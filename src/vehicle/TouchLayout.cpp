/*
 * Works out where an on-screen control lies in the window, tests the pointer against that rect and
 * moves knobs and markers. Hit tests go through touchRectOf(), which applies windowRectOf() to the
 * touch viewport.
 */
#include "TouchLayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleControls.h"

namespace platform::vehicle {
namespace {

// Treats a disabled component as absent.
template <class T>
const T* enabledComponent(const GameObject& object) {
    const T* c = object.getComponent<T>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

}  // namespace

std::optional<ui::PixelRect> windowRectOf(const GameObject& object, Vec2 window) {
    // Written as negated comparisons so that a NaN size is refused too; a size below 1 would
    // become 0 in the casts below.
    if (!object.activeInHierarchy() || !(window.x >= 1.0f) || !(window.y >= 1.0f)) {
        return std::nullopt;
    }
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        chain.push_back(o);
    }
    const float scale = ui::canvasScale(static_cast<int>(window.x), static_cast<int>(window.y));
    ui::PixelRect bounds{0.0f, 0.0f, window.x, window.y};
    // The chain was gathered from the object upwards, but a rect can only be placed once its
    // parent's is known, so it is walked from the root down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const UiRect* rect = enabledComponent<UiRect>(**it)) {
            bounds = ui::placeRect(*rect, bounds, scale);
        }
    }
    return bounds;
}

std::optional<ui::PixelRect> touchRectOf(const GameObject& object) {
    return windowRectOf(object, touchViewport());
}

// Looks only at the present moment, so a pointer pressed elsewhere and slid inside counts as well.
bool pointerHoldsInside(const GameObject& object) {
    const InputState& state = inputState();
    if (!state.mouseLeft) {
        return false;
    }
    const auto rect = touchRectOf(object);
    return rect && rect->contains(state.mousePosition.x, state.mousePosition.y);
}

void placeAtOffset(GameObject* object, Vec2 offset) {
    if (object == nullptr) {
        return;
    }
    if (auto* rect = object->getComponent<UiRect>()) {
        rect->offset = offset;
    }
}

}  // namespace platform::vehicle
