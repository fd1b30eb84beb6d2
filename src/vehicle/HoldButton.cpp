/*
 * Tracks whether the pointer holds an on-screen button and brightens its image while pressed,
 * working from the colour saved in start() so the brightening does not build up.
 */
#include <algorithm>

#include "TouchLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleControls.h"

namespace platform {
namespace {
// The added 0.1 lets even black show a change: 0 becomes 0.1 and 0.4 becomes 0.6.
Color brighter(Color c) {
    return {std::min(1.0f, c.r * 1.25f + 0.1f), std::min(1.0f, c.g * 1.25f + 0.1f),
            std::min(1.0f, c.b * 1.25f + 0.1f), std::min(1.0f, c.a + 0.3f)};
}
}  // namespace

void HoldButton::start() {
    if (const Image* image = gameObject().getComponent<Image>()) {
        baseColor_ = image->color;
        shaded_ = true;
    }
}

void HoldButton::update() {
    pointerHeld_ = vehicle::pointerHoldsInside(gameObject());
    // Without shaded_, an image that start() did not find would be painted with an unset
    // baseColor_.
    if (Image* image = gameObject().getComponent<Image>(); image != nullptr && shaded_) {
        image->color = pressed() ? brighter(baseColor_) : baseColor_;
    }
}

void HoldButton::onDisable() {
    // A hidden button is let go; a finger cannot hold what is not on screen.
    pointerHeld_ = false;
    codeHeld_ = false;
    if (Image* image = gameObject().getComponent<Image>(); image != nullptr && shaded_) {
        image->color = baseColor_;
    }
}

}  // namespace platform
