/*
 * Points at the parking bay from the edge of the screen while the bay is out of view. Each frame
 * update() turns the bay's offset from the camera into reference canvas units, and edgePointer()
 * decides whether that spot is visible and where the pointer goes. The distance shown is measured
 * from the car, not from the camera. Without a bay, camera view or car the pointer is hidden.
 */
#include "driving/BayPointer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

// Coordinates have their origin at the canvas centre, y up. With 1000 by 600, insetTop 100 and
// margin 50, the inner rect spans x -450 to 450 and y -250 to 150, its middle at (0, -50). A
// target at (900, -50) gives t = 450 / 900 = 0.5 and the position (450, -50).
EdgePointer edgePointer(platform::Vec2 target, float width, float height, float insetTop,
                        float margin) {
    const float left = -width * 0.5f + margin;
    const float right = width * 0.5f - margin;
    const float bottom = -height * 0.5f + margin;
    const float top = height * 0.5f - insetTop - margin;
    EdgePointer out;
    out.offScreen =
        !(target.x >= left && target.x <= right && target.y >= bottom && target.y <= top);
    // From the middle of what the header leaves visible, out to the target.
    const platform::Vec2 from{0.0f, (bottom + top) * 0.5f};
    const platform::Vec2 d = target - from;
    // Degrees, clockwise positive: 0 points right, and a target straight below gives 90.
    out.rotation = std::atan2(-d.y, d.x) / platform::kDegToRad;
    if (!out.offScreen) {
        out.position = target;
        return out;
    }
    // The largest step along d that stays inside the inner rect.
    float t = 1.0f;
    if (d.x > 0.0f) {
        t = std::min(t, (right - from.x) / d.x);
    } else if (d.x < 0.0f) {
        t = std::min(t, (left - from.x) / d.x);
    }
    if (d.y > 0.0f) {
        t = std::min(t, (top - from.y) / d.y);
    } else if (d.y < 0.0f) {
        t = std::min(t, (bottom - from.y) / d.y);
    }
    // t turns negative when the margins exceed the canvas and the rect inverts; the floor then
    // keeps the pointer at the middle.
    out.position = from + d * std::max(t, 0.0f);
    return out;
}

void BayPointer::update() {
    const platform::VehicleController* car =
        _VehicleRegistry != nullptr ? _VehicleRegistry->activePlayerVehicle() : nullptr;
    const platform::Camera* view =
        camera != nullptr ? camera->getComponent<platform::Camera>() : nullptr;
    if (bay == nullptr || view == nullptr || car == nullptr) {
        shown = false;
        if (pointer != nullptr) {
            pointer->setActive(false);
        }
        return;
    }
    const platform::Vec3 b = bay->position();
    const platform::Vec3 c = camera->position();
    const platform::Vec3 p = car->gameObject().position();
    distance = std::hypot(b.x - p.x, b.z - p.z);

    // The bay on the reference canvas, as the camera shows it.
    const float unitsHigh = view->viewHeight / std::max(view->zoom, 1e-3f);
    const float pixelsPerMetre = platform::ui::kReferenceHeight / std::max(unitsHigh, 1e-3f);
    float dx = b.x - c.x;
    float dz = b.z - c.z;
    if (view->rotateWithObject) {
        const float h = camera->rotation().yawDegrees() * platform::kDegToRad;
        // Held apart from dx because the next line still needs the unrotated value. At yaw 90 an
        // offset of (10, 0) becomes (0, 10), straight up the screen.
        const float x = dx * std::cos(h) - dz * std::sin(h);
        dz = dx * std::sin(h) + dz * std::cos(h);
        dx = x;
    }
    const EdgePointer edge =
        edgePointer({dx * pixelsPerMetre, dz * pixelsPerMetre}, platform::ui::kReferenceWidth,
                    platform::ui::kReferenceHeight, insetTop, margin);
    shown = edge.offScreen;
    direction = edge.rotation;
    if (pointer != nullptr) {
        pointer->setActive(shown);
        if (auto* rect = pointer->getComponent<platform::UiRect>()) {
            rect->offset = edge.position;
        }
    }
    if (arrow != nullptr) {
        arrow->rotation = direction;
    }
    if (label != nullptr) {
        label->text = std::to_string(static_cast<int>(std::lround(distance))) + " m";
    }
}
