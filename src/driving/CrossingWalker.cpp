#include "driving/CrossingWalker.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace {
// The car must get this much farther away than the trigger distance before the walker will
// cross again, so a car idling right at the edge does not set it off back and forth.
constexpr float kRearmMargin = 1.0f;
}  // namespace

void CrossingWalker::begin() {
    if (_VehicleRegistry == nullptr) {
        _VehicleRegistry = engine().findObjectOfType<platform::VehicleRegistry>();
    }
    walking = false;
    onFarSide = false;
    walked_ = 0.0f;
    armed_ = true;
}

float CrossingWalker::shareAfter(float metres) const {
    const float length = crossing.length();
    const float done = length > 1e-4f ? std::clamp((walked_ + metres) / length, 0.0f, 1.0f) : 1.0f;
    // From the far side it walks back: the share from the near kerb falls.
    return onFarSide ? 1.0f - done : done;
}

platform::Vec3 CrossingWalker::positionAfter(float seconds) const {
    if (!walking) {
        return toWorld(across(onFarSide ? 1.0f : 0.0f));
    }
    return toWorld(across(shareAfter(walkSpeed * seconds)));
}

void CrossingWalker::move(float step) {
    const platform::VehicleController* car =
        _VehicleRegistry != nullptr ? _VehicleRegistry->activePlayerVehicle() : nullptr;
    carDistance = -1.0f;
    if (car != nullptr) {
        const platform::Vec3 d = car->gameObject().position() - gameObject().position();
        carDistance = platform::Vec2{d.x, d.z}.length();
    }
    // Facing the far kerb while waiting, the way it walks while crossing.
    const platform::Vec2 ahead = onFarSide ? crossing * -1.0f : crossing;
    if (walking) {
        walked_ += walkSpeed * step;
        if (walked_ >= crossing.length()) {
            walking = false;
            onFarSide = !onFarSide;
            walked_ = 0.0f;
            place(across(onFarSide ? 1.0f : 0.0f), yawOf(ahead * -1.0f));
            return;
        }
        const float length = std::max(crossing.length(), 1e-4f);
        place(across(shareAfter(0.0f)), yawOf(ahead), ahead * (walkSpeed / length));
        return;
    }
    if (carDistance >= 0.0f && carDistance > triggerDistance + kRearmMargin) {
        armed_ = true;
    }
    if (armed_ && carDistance >= 0.0f && carDistance <= triggerDistance && step > 0.0f) {
        armed_ = false;
        walking = true;
        ++crossings;
    }
    place(across(onFarSide ? 1.0f : 0.0f), yawOf(ahead));
}
