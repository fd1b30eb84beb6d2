#include "driving/MovingObstacle.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

namespace {
// How far a kinematic body may stray from its pose, metres and degrees, before it is put
// back by hand.
constexpr float kPlaceTolerance = 0.005f;
constexpr float kTurnTolerance = 0.2f;
}  // namespace

float yawOf(platform::Vec2 direction) {
    return std::atan2(direction.x, direction.y) * platform::kRadToDeg;
}

void MovingObstacle::start() {
    const platform::Vec3 p = gameObject().localPosition();
    placed_ = {p.x, p.z};
    clock = 0.0f;
    begin();
    move(0.0f);
}

void MovingObstacle::update() {
    const float step = engine().deltaTime();
    clock += step;
    move(step);
}

platform::Vec3 MovingObstacle::toWorld(platform::Vec2 ground) const {
    const platform::Vec3 local{ground.x, gameObject().localPosition().y, ground.y};
    const platform::GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->transformPoint(local) : local;
}

void MovingObstacle::place(platform::Vec2 ground, float yawDegrees, platform::Vec2 velocity,
                           float yawRate) {
    platform::GameObject& object = gameObject();
    platform::RigidBody* body = object.getComponent<platform::RigidBody>();
    const bool kinematic = body != nullptr && body->bodyType == platform::BodyType::Kinematic;
    const platform::Vec3 at = object.localPosition();
    const float turn = std::remainder(object.localRotation().yawDegrees() - yawDegrees, 360.0f);
    // A body that its velocity has carried to within a hair of the pose is left where it is:
    // moving it by hand makes the physics take it out of its broadphase and put it back.
    const bool there = std::hypot(at.x - ground.x, at.z - ground.y) < kPlaceTolerance &&
                       std::fabs(turn) < kTurnTolerance;
    if (!kinematic || !there) {
        object.setLocalPosition({ground.x, at.y, ground.y});
        object.setLocalRotation(platform::Quat::euler(0.0f, yawDegrees, 0.0f));
    }
    if (!kinematic) {
        return;
    }
    // The velocity is given in the level's space; the body moves in the world's.
    const platform::GameObject* parent = object.parent();
    platform::Vec3 v{velocity.x, 0.0f, velocity.y};
    if (parent != nullptr) {
        v = parent->rotation() * v;
    }
    body->setVelocity(v);
    body->setAngularVelocity(yawRate);
}
