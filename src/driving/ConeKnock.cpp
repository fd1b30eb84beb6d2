#include "driving/ConeKnock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

namespace {
constexpr float kDegrees = 57.29578f;
// Even a creeping car moves a cone it drives into a little.
constexpr float kLeastSlide = 0.25f;
}  // namespace

void ConeKnock::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    const platform::RigidBody* body = other.attachedRigidBody();
    platform::Vec3 push = body != nullptr ? body->velocity() : platform::Vec3{};
    push.y = 0.0f;
    if (push.length() < 1e-3f) {
        // Barely moving: the cone goes away from the car.
        push = gameObject().position() - other.bodyObject().position();
        push.y = 0.0f;
        const float away = push.length();
        push = away > 1e-3f ? push * (0.5f / away) : platform::Vec3{0, 0, 0.5f};
    }
    Knock(push);
}

void ConeKnock::Knock(platform::Vec3 push) {
    push.y = 0.0f;
    const float speed = push.length();
    if (!(speed > 0.0f)) {
        return;
    }
    const float slide =
        std::clamp(speed * slidePerSpeed, kLeastSlide, std::max(maxSlide, kLeastSlide));
    from_ = gameObject().position();
    to_ = from_ + push * (slide / speed);
    fromYaw_ = gameObject().rotation().yawDegrees();
    // It comes to rest with its tip (local forward) pointing the way it slid, after a turn.
    toYaw_ = std::atan2(push.x, push.z) * kDegrees;
    while (toYaw_ - fromYaw_ < 90.0f) {
        toYaw_ += 360.0f;
    }
    slideLeft_ = std::max(slideSeconds, 1e-3f);
    ++knocks;
    if (!knocked) {
        knocked = true;
        tipOver();
    }
}

void ConeKnock::update() {
    if (!(slideLeft_ > 0.0f)) {
        return;
    }
    slideLeft_ = std::max(0.0f, slideLeft_ - engine().deltaTime());
    const float done = 1.0f - slideLeft_ / std::max(slideSeconds, 1e-3f);
    // Friction eases it to a stop.
    const float eased = 1.0f - (1.0f - done) * (1.0f - done);
    gameObject().setPosition(from_ + (to_ - from_) * eased);
    gameObject().setEulerAngles({0.0f, fromYaw_ + (toYaw_ - fromYaw_) * eased, 0.0f});
}

// Seen from above, a cone lying on its side is a long shape with its tip off to one end.
void ConeKnock::tipOver() {
    if (platform::GameObject* tip = gameObject().findChild("Tip")) {
        tip->setLocalPosition({0.0f, 0.0f, tipReach});
    }
    if (platform::GameObject* band = gameObject().findChild("Band")) {
        band->setLocalPosition({0.0f, 0.0f, tipReach * 0.45f});
        band->setLocalScale({0.8f, 1.0f, 1.1f});
    }
    if (platform::GameObject* base = gameObject().findChild("Base")) {
        base->setLocalPosition({0.0f, 0.0f, -tipReach * 0.2f});
        base->setLocalScale({0.7f, 1.0f, 1.2f});
    }
}
