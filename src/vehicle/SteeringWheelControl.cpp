#include <algorithm>
#include <cmath>

#include "TouchLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleControls.h"

namespace platform {
namespace {

// Closer to the centre than this (pixels) the angle jumps about; such moves are ignored.
constexpr float kSteadyRadius = 4.0f;
// The marker runs round this part of the wheel's radius.
constexpr float kMarkerRim = 0.8f;

// Degrees clockwise on screen (window y grows downwards).
float screenAngle(Vec2 point, const ui::PixelRect& rect) {
    return std::atan2(point.y - rect.centerY(), point.x - rect.centerX()) * kRadToDeg;
}

float wrapped(float degrees) {
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

}  // namespace

void SteeringWheelControl::setRotation(float degrees) {
    const float limit = std::max(0.0f, maxRotation);
    rotation_ = std::isnan(degrees) ? 0.0f : std::clamp(degrees, -limit, limit);
    placeMarker();
}

void SteeringWheelControl::update() {
    const InputState& state = inputState();
    const Vec2 point = state.mousePosition;
    const auto rect = vehicle::touchRectOf(gameObject());
    const bool down = state.mouseLeft;
    if (down && !pointerWasDown_ && rect && rect->contains(point.x, point.y)) {
        dragging_ = true;
        lastAngle_ = screenAngle(point, *rect);
    } else if (!down) {
        dragging_ = false;
    }
    pointerWasDown_ = down;

    if (dragging_ && rect) {
        const float fromCentre = std::hypot(point.x - rect->centerX(), point.y - rect->centerY());
        if (fromCentre > kSteadyRadius) {
            const float angle = screenAngle(point, *rect);
            const float turned = wrapped(angle - lastAngle_);
            lastAngle_ = angle;
            setRotation(rotation_ + turned);
        }
        return;
    }
    const float back = std::max(0.0f, returnSpeed) * engine().unscaledDeltaTime();
    setRotation(std::abs(rotation_) <= back ? 0.0f : rotation_ - std::copysign(back, rotation_));
}

void SteeringWheelControl::onDisable() {
    dragging_ = false;
    pointerWasDown_ = false;
    setRotation(0.0f);
}

void SteeringWheelControl::placeMarker() {
    const UiRect* own = gameObject().getComponent<UiRect>();
    const float radius = own != nullptr ? own->size.x * 0.5f * kMarkerRim : 0.0f;
    // Rotation 0 puts the marker at the top; clockwise moves it to the right.
    vehicle::placeAtOffset(marker, {radius * std::sin(rotation_ * kDegToRad),
                                    radius * std::cos(rotation_ * kDegToRad)});
}

}  // namespace platform
