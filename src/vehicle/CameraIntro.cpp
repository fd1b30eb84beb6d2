/*
 * Holds the camera over a start object, then glides it to where the follow camera would aim and
 * hands over to it. The follow camera stays disabled from start() until finish(), so only one of
 * the two moves the object. The glide ends early on Skip(), on the driver's first action, or when
 * the start object goes inactive.
 */
#include "vehicle/CameraIntro.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {
namespace {

// Smoothstep: the speed is zero at both ends, and 0.25 gives about 0.16. The clamp turns the
// negative t of the hold into 0, which keeps the camera at the start.
float easeInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraIntro::start() {
    follow_ = gameObject().getComponent<FollowCamera>();
    running = follow_ != nullptr && from != nullptr && from->activeInHierarchy();
    elapsed = 0.0f;
    if (running) {
        follow_->setEnabled(false);
    }
}

bool CameraIntro::driverActed(const VehicleController& car) const {
    return car.lastInput() != VehicleInput{} || static_cast<int>(car.gear()) != gear_ ||
           static_cast<int>(car.engineState()) != engine_;
}

void CameraIntro::update() {
    if (!running) {
        return;
    }
    if (from == nullptr || !from->activeInHierarchy()) {
        finish();
        return;
    }
    const GameObject* target = follow_->followed();
    const auto* car = target != nullptr ? target->getComponent<VehicleController>() : nullptr;
    if (car != nullptr) {
        // The first update that finds the car only records its gear and engine state, so the state
        // it begins in does not count as an action.
        if (!watching_) {
            gear_ = static_cast<int>(car->gear());
            engine_ = static_cast<int>(car->engineState());
            watching_ = true;
        } else if (driverActed(*car)) {
            finish();
            return;
        }
    }
    elapsed += engine().deltaTime();
    const Vec3 f = from->position();
    const Vec2 start = Vec2{f.x, f.z} + follow_->framingOffset();
    Vec2 aim = start;
    float t = 0.0f;
    if (target != nullptr) {
        // Aimed afresh on each update, so the glide still ends on a car that moves.
        aim = follow_->aimPoint(*target);
        // With a hold of 1 s and a travel of 2 s, 2 s elapsed gives 0.5.
        t = travelSeconds > 0.0f ? (elapsed - holdSeconds) / travelSeconds : 1.0f;
        if (elapsed >= holdSeconds + std::max(travelSeconds, 0.0f)) {
            finish();
            return;
        }
    }
    const float k = easeInOut(t);
    // The height stays the camera's own; the y of the Vec2 values is world z.
    const Vec3 p = gameObject().position();
    gameObject().setPosition(
        {start.x + (aim.x - start.x) * k, p.y, start.y + (aim.y - start.y) * k});
}

void CameraIntro::Skip() {
    if (running) {
        finish();
    }
}

void CameraIntro::finish() {
    running = false;
    if (follow_ != nullptr) {
        follow_->setEnabled(true);
        follow_->snap();
    }
}

}  // namespace platform
