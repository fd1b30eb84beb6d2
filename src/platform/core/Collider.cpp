#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/PhysicsWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

namespace platform {
namespace {
// Box2D needs shapes a little larger than its collision tolerance.
constexpr float kMinHalfExtent = b2_linearSlop;
}  // namespace

void Collider::onEnable() { engine().physics().addCollider(*this); }
void Collider::onDisable() { engine().physics().removeCollider(*this); }
void Collider::onDestroy() { engine().physics().removeCollider(*this); }

void Collider::queueForNextStep() { engine().physics().queueMoved(gameObject()); }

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
    const b2Vec2 local = b2MulT(bodyPose, b2Vec2(worldCenter.x, worldCenter.z));
    const float angle = box2dAngle(object.rotation()) - bodyPose.q.GetAngle();
    const Vec3 scale = object.lossyScale();

    ColliderShape out;
    if (const auto* box = collider.asBox()) {
        const float hx = std::max(std::fabs(box->size().x * scale.x) * 0.5f, kMinHalfExtent);
        const float hz = std::max(std::fabs(box->size().z * scale.z) * 0.5f, kMinHalfExtent);
        // The skin lies outside the polygon, so the polygon shrinks by it and the box keeps
        // its outer size; a box too thin for the skin gets a thinner one.
        const float radius =
            std::clamp(collider.contactOffset(), 0.0f, std::min(hx, hz) - kMinHalfExtent);
        out.kind = ColliderShape::Kind::Box;
        out.box.SetAsBox(hx - radius, hz - radius, local, angle);
        out.box.m_radius = radius;
    } else if (const auto* circle = collider.asCircle()) {
        const float s = std::max(std::fabs(scale.x), std::fabs(scale.z));
        out.kind = ColliderShape::Kind::Circle;
        out.circle.m_p = local;
        out.circle.m_radius = std::max(std::fabs(circle->radius()) * s, kMinHalfExtent);
    }
    return out;
}

}  // namespace platform
