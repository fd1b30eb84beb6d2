#include <box2d/box2d.h>

#include "platform/core/PhysicsWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"

namespace platform {
namespace {
b2Vec2 ground(Vec3 v) { return {v.x, v.z}; }
Vec3 world(b2Vec2 v) { return {v.x, 0.0f, v.y}; }
}  // namespace

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

void RigidBody::onEnable() { engine().physics().addBody(*this); }
void RigidBody::onDisable() { engine().physics().removeBody(*this); }
void RigidBody::onDestroy() { engine().physics().removeBody(*this); }

RigidBody::Settings RigidBody::wanted() const {
    return {bodyType, mass, linearDamping, angularDamping, bullet};
}

void RigidBody::applySettings() {
    if (body_ == nullptr) {
        return;
    }
    applied_ = wanted();
    if (body_->GetType() != toBox2d(bodyType)) {
        body_->SetType(toBox2d(bodyType));
    }
    body_->SetLinearDamping(linearDamping);
    body_->SetAngularDamping(angularDamping);
    body_->SetBullet(bullet);
    applyMass();
}

void RigidBody::applyMass() {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;  // Box2D gives static and kinematic bodies no mass
    }
    // Box2D falls back to 1 for a mass that is not positive; so do we.
    const float target = mass > 0.0f ? mass : 1.0f;
    // Sum the solid fixtures the way Box2D would. Triggers are left out so a large sensing
    // zone does not move the centre of mass.
    float total = 0.0f;
    b2Vec2 weighted(0.0f, 0.0f);
    float inertia = 0.0f;  // about the body origin
    for (b2Fixture* f = body_->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->IsSensor() || f->GetDensity() <= 0.0f) {
            continue;
        }
        Collider& c = *PhysicsWorld::colliderOf(*f);
        if (!c.massPartKnown_) {
            b2MassData part;
            f->GetMassData(&part);
            c.massPartMass_ = part.mass;
            c.massPartX_ = part.center.x;
            c.massPartY_ = part.center.y;
            c.massPartI_ = part.I;
            c.massPartKnown_ = true;
        }
        total += c.massPartMass_;
        weighted += c.massPartMass_ * b2Vec2(c.massPartX_, c.massPartY_);
        inertia += c.massPartI_;
    }
    b2MassData data;
    data.mass = target;
    if (total > 0.0f) {
        // Scaling every fixture's mass by k scales the inertia about the origin by k too.
        data.center = (1.0f / total) * weighted;
        data.I = inertia * (target / total);
    } else {
        // No solid shape: inertia of a unit square of that mass.
        data.center.SetZero();
        data.I = target / 6.0f;
    }
    body_->SetMassData(&data);
}

void RigidBody::addForce(Vec3 force) {
    if (body_ != nullptr) {
        body_->ApplyForceToCenter(ground(force), true);
    }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (body_ != nullptr) {
        body_->ApplyForce(ground(force), ground(worldPoint), true);
    }
}

void RigidBody::addTorque(float yawTorque) {
    // Yaw is clockwise seen from above, Box2D's angle counter-clockwise.
    if (body_ != nullptr) {
        body_->ApplyTorque(-yawTorque, true);
    }
}

Vec3 RigidBody::velocity() const {
    return body_ != nullptr ? world(body_->GetLinearVelocity()) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
    if (body_ != nullptr) {
        body_->SetLinearVelocity(ground(v));
    }
}

float RigidBody::angularVelocity() const {
    return body_ != nullptr ? -body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (body_ != nullptr) {
        body_->SetAngularVelocity(-degreesPerSecond * kDegToRad);
    }
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    return body_ != nullptr ? world(body_->GetLinearVelocityFromWorldPoint(ground(worldPoint)))
                            : Vec3{};
}

}  // namespace platform
