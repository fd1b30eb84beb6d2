// The global mobile control mode, the pointer's window and the pure mapping of each
// mode's controls to driving input.
#include <algorithm>
#include <cmath>

#include "platform/core/InputState.h"
#include "platform/core/UiLayout.h"
#include "vehicle/VehicleControls.h"

namespace platform {
namespace {

int& currentMode() {
    static int mode = kControlModeButtons;
    return mode;
}

Vec2& viewport() {
    static Vec2 size{ui::kReferenceWidth, ui::kReferenceHeight};
    return size;
}

constexpr float kTiltDeadZone = 2.0f;      // degrees
constexpr float kPointerDeadZone = 0.05f;  // of the half width

// Beyond the dead zone, rescaled so the far end still reaches 1.
float rescaled(float v, float deadZone) {
    const float magnitude = std::abs(v);
    if (!(magnitude > deadZone) || !(deadZone < 1.0f)) {
        return 0.0f;
    }
    return std::copysign(std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f), v);
}

}  // namespace

int mobileControlMode() {
    return currentMode();
}

void setMobileControlMode(int mode) {
    currentMode() = mode >= 0 && mode < kControlModeCount ? mode : kControlModeButtons;
}

void setTouchViewport(int width, int height) {
    if (width >= 1 && height >= 1) {
        viewport() = {static_cast<float>(width), static_cast<float>(height)};
    }
}

Vec2 touchViewport() {
    return viewport();
}

VehicleInput buttonsInput(bool gas, bool brake, bool left, bool right) {
    VehicleInput in;
    in.throttle = gas ? 1.0f : 0.0f;
    in.brake = brake ? 1.0f : 0.0f;
    in.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    return in;
}

float tiltSteer(Vec3 a, float rangeDegrees) {
    const float gravity = a.length();
    if (!(gravity > 1.0f) || !(rangeDegrees > kTiltDeadZone)) {
        return 0.0f;
    }
    // The device's roll about the axis out of its screen: its right edge going down makes
    // the reading along x negative.
    const float roll = std::atan2(-a.x, std::sqrt(a.y * a.y + a.z * a.z)) * kRadToDeg;
    return rescaled(std::clamp(roll / rangeDegrees, -1.0f, 1.0f), kTiltDeadZone / rangeDegrees);
}

float pointerSteer(float pointerX, float windowWidth) {
    if (!(windowWidth > 0.0f) || std::isnan(pointerX)) {
        return 0.0f;
    }
    const float across = std::clamp(pointerX / windowWidth * 2.0f - 1.0f, -1.0f, 1.0f);
    return rescaled(across, kPointerDeadZone);
}

float wheelSteer(float wheelDegrees, float maxDegrees) {
    if (!(maxDegrees > 0.0f) || std::isnan(wheelDegrees)) {
        return 0.0f;
    }
    return std::clamp(wheelDegrees / maxDegrees, -1.0f, 1.0f);
}

VehicleInput joystickInput(Vec2 stick, float deadZone) {
    if (std::isnan(stick.x) || std::isnan(stick.y)) {
        return {};
    }
    const float dead = std::clamp(deadZone, 0.0f, 0.95f);
    if (!(stick.length() > dead)) {
        return {};
    }
    VehicleInput in;
    in.steer = rescaled(std::clamp(stick.x, -1.0f, 1.0f), dead);
    const float y = rescaled(std::clamp(stick.y, -1.0f, 1.0f), dead);
    in.throttle = std::max(y, 0.0f);
    in.brake = std::max(-y, 0.0f);
    return in;
}

}  // namespace platform
