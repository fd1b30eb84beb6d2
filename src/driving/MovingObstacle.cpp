#include "driving/MovingObstacle.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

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
    object.setLocalPosition({ground.x, object.localPosition().y, ground.y});
    object.setLocalRotation(platform::Quat::euler(0.0f, yawDegrees, 0.0f));
    platform::RigidBody* body = object.getComponent<platform::RigidBody>();
    if (body == nullptr || body->bodyType != platform::BodyType::Kinematic) {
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
