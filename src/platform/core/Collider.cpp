#include <box2d/box2d.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsWorld.h"

namespace platform {
namespace {
// Box2D needs shapes a little larger than its collision tolerance.
constexpr float kMinHalfExtent = b2_linearSlop;
// Past this a shape's mass and inertia leave a float's range; scales that multiply through
// a hierarchy can get there from sizes that are each allowed.
constexpr float kMaxHalfExtent = 1e6f;
// Far from its body's origin a shape's corners are rounded to the float grid there; a
// shape this fraction of that distance across keeps an area Box2D can weigh.
constexpr float kMinExtentPerDistance = 1e-5f;

std::string number(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
}  // namespace

bool Collider::accepts(const char* setting, float value, float min, float max) const {
    if (std::isfinite(value) && value >= min && value <= max) {
        return true;
    }
    log::warning(std::string(typeName()) + " on " + gameObject().path() + ": " + setting + " " +
                 number(value) + " refused (allowed " + number(min) + " to " + number(max) +
                 "); the setting keeps its value");
    return false;
}

void Collider::setCenter(Vec3 center) {
    constexpr float kMax = PhysicsLimits::kMaxLength;
    if (accepts("center.x", center.x, -kMax, kMax) && accepts("center.y", center.y, -kMax, kMax) &&
        accepts("center.z", center.z, -kMax, kMax)) {
        change(center_, center);
    }
}

void Collider::setFriction(float friction) {
    if (accepts("friction", friction, 0.0f, PhysicsLimits::kMaxFriction)) {
        change(friction_, friction);
    }
}

void Collider::setRestitution(float restitution) {
    if (accepts("restitution", restitution, 0.0f, PhysicsLimits::kMaxRestitution)) {
        change(restitution_, restitution);
    }
}

void Collider::setDensity(float density) {
    if (accepts("density", density, 0.0f, PhysicsLimits::kMaxDensity)) {
        change(density_, density);
    }
}

void BoxCollider::setSize(Vec3 size) {
    constexpr float kMax = PhysicsLimits::kMaxLength;
    if (accepts("size.x", size.x, -kMax, kMax) && accepts("size.y", size.y, -kMax, kMax) &&
        accepts("size.z", size.z, -kMax, kMax)) {
        change(size_, size);
    }
}

void CircleCollider::setRadius(float radius) {
    if (accepts("radius", radius, -PhysicsLimits::kMaxLength, PhysicsLimits::kMaxLength)) {
        change(radius_, radius);
    }
}

void Collider::onEnable() {
    engine().physics().addCollider(*this);
}
void Collider::onDisable() {
    engine().physics().removeCollider(*this);
}
void Collider::onDestroy() {
    engine().physics().removeCollider(*this);
}

void Collider::queueForNextStep() {
    engine().physics().queueMoved(gameObject());
}

void Collider::setContactOffset(float offset) {
    contactOffset_ = offset > 0.0f && std::isfinite(offset) ? offset : 0.0f;
    if (fixture_ != nullptr) {
        engine().physics().refreshCollider(*this);
    }
}

RigidBody* Collider::attachedRigidBody() const {
    // The answer can only change when an object changes parent or a rigid body joins or
    // leaves the world (components are added and removed only through those).
    if (attachedForHierarchy_ == GameObject::hierarchyVersion() &&
        attachedForBodies_ == RigidBody::bodiesVersion()) {
        return attachedBody_;
    }
    attachedBody_ = nullptr;
    // Only a rigid body that is in the world counts: one that is disabled, or enabled but
    // not yet switched on, leaves the collider static until it is.
    for (const GameObject* o = &gameObject(); o != nullptr && attachedBody_ == nullptr;
         o = o->parent()) {
        for (const auto& c : o->components()) {
            if (RigidBody* rb = c->asRigidBody(); rb != nullptr && rb->body() != nullptr) {
                attachedBody_ = rb;
                break;
            }
        }
    }
    attachedForHierarchy_ = GameObject::hierarchyVersion();
    attachedForBodies_ = RigidBody::bodiesVersion();
    return attachedBody_;
}

GameObject& Collider::bodyObject() const {
    RigidBody* rb = attachedRigidBody();
    return rb != nullptr ? rb->gameObject() : gameObject();
}

const b2Shape* ColliderShape::shape() const {
    switch (kind) {
        case Kind::Box:
            return &box;
        case Kind::Circle:
            return &circle;
        case Kind::None:
            break;
    }
    return nullptr;
}

ColliderShape shapeInBodyFrame(const Collider& collider, const GameObject& bodyObject) {
    const GameObject& object = collider.gameObject();
    const b2Transform bodyPose = groundTransform(bodyObject);
    const Vec3 worldCenter = object.transformPoint(collider.center());
    b2Vec2 local = b2MulT(bodyPose, b2Vec2(worldCenter.x, worldCenter.z));
    float angle = box2dAngle(object.rotation()) - bodyPose.q.GetAngle();
    // A pose that is not finite (code can set one) puts the shape on its body's origin.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(angle)) {
        local.SetZero();
        angle = 0.0f;
    }
    const Vec3 scale = object.lossyScale();

    ColliderShape out;
    if (const auto* box = collider.asBox()) {
        const float least =
            std::min(std::max(kMinHalfExtent, std::hypot(local.x, local.y) * kMinExtentPerDistance),
                     kMaxHalfExtent);
        const auto half = [least](float extent) {
            const float h = std::fabs(extent) * 0.5f;
            return h > least ? std::min(h, kMaxHalfExtent) : least;
        };
        const float hx = half(box->size().x * scale.x);
        const float hz = half(box->size().z * scale.z);
        // The skin lies outside the polygon, so the polygon shrinks by it and the box keeps
        // its outer size; a box too thin for the skin gets a thinner one.
        const float radius = std::clamp(collider.contactOffset(), 0.0f, std::min(hx, hz) - least);
        out.kind = ColliderShape::Kind::Box;
        out.box.SetAsBox(hx - radius, hz - radius, local, angle);
        out.box.m_radius = radius;
    } else if (const auto* circle = collider.asCircle()) {
        const float s = std::max(std::fabs(scale.x), std::fabs(scale.z));
        out.kind = ColliderShape::Kind::Circle;
        out.circle.m_p = local;
        const float r = std::fabs(circle->radius()) * s;
        out.circle.m_radius = r > kMinHalfExtent ? std::min(r, kMaxHalfExtent) : kMinHalfExtent;
    }
    return out;
}

}  // namespace platform
