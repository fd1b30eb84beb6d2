#include <box2d/box2d.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsWorld.h"

namespace platform {
namespace {
b2Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}
Vec3 world(b2Vec2 v) {
    return {v.x, 0.0f, v.y};
}

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A damping as Box2D takes it: a finite number from 0 to the limit, else none.
float usableDamping(float damping) {
    return damping >= 0.0f && damping <= PhysicsLimits::kMaxDamping ? damping : 0.0f;
}

std::string number(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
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

void RigidBody::onEnable() {
    engine().physics().addBody(*this);
}
void RigidBody::onDisable() {
    engine().physics().removeBody(*this);
}
void RigidBody::onDestroy() {
    engine().physics().removeBody(*this);
}

float RigidBody::usableMass() const {
    // Box2D falls back to 1 for a mass that is not positive; so do we, and for one it
    // cannot work with.
    return mass >= PhysicsLimits::kMinMass && mass <= PhysicsLimits::kMaxMass ? mass : 1.0f;
}

bool RigidBody::Settings::operator==(const Settings& other) const {
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    return bodyType == other.bodyType && same(mass, other.mass) &&
           same(linearDamping, other.linearDamping) && same(angularDamping, other.angularDamping) &&
           bullet == other.bullet;
}

RigidBody::Settings RigidBody::wanted() const {
    return {bodyType, mass, linearDamping, angularDamping, bullet};
}

void RigidBody::applySettings() {
    if (body_ == nullptr) {
        return;
    }
    applied_ = wanted();
    const auto refuse = [this](const char* field, float value, float min, float max, float used) {
        log::warning("RigidBody on " + gameObject().path() + ": " + field + " " + number(value) +
                     " refused (allowed " + number(min) + " to " + number(max) + "); " +
                     number(used) + " is used");
    };
    // A mass of 0 or less is Box2D's own way of asking for 1 kg and is not refused.
    if (!(mass <= 0.0f) && usableMass() != mass) {
        refuse("mass", mass, PhysicsLimits::kMinMass, PhysicsLimits::kMaxMass, usableMass());
    }
    const float linear = usableDamping(linearDamping);
    const float angular = usableDamping(angularDamping);
    if (linear != linearDamping) {
        refuse("linearDamping", linearDamping, 0.0f, PhysicsLimits::kMaxDamping, linear);
    }
    if (angular != angularDamping) {
        refuse("angularDamping", angularDamping, 0.0f, PhysicsLimits::kMaxDamping, angular);
    }
    if (body_->GetType() != toBox2d(bodyType)) {
        PhysicsWorld::withoutBox2dMass(*body_, [&] { body_->SetType(toBox2d(bodyType)); });
    }
    body_->SetLinearDamping(linear);
    body_->SetAngularDamping(angular);
    body_->SetBullet(bullet);
    applyMass();
}

void RigidBody::applyMass() {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;  // Box2D gives static and kinematic bodies no mass
    }
    const float target = usableMass();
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
    // Box2D takes the inertia about the origin and subtracts the centre's share, asserting
    // that some is left. Shapes far from the origin next to their size, or sums past a
    // float's range, leave none: such a body turns as a unit square of its mass would.
    const float offset = target * b2Dot(data.center, data.center);
    if (!finite(data.center) || !std::isfinite(offset) || !std::isfinite(data.I) ||
        (data.I > 0.0f && !(data.I - offset > 1e-4f * offset))) {
        if (!finite(data.center) || !std::isfinite(offset)) {
            data.center.SetZero();
        }
        data.I = target * b2Dot(data.center, data.center) * 1.001f + target / 6.0f;
        if (!massWarned_) {
            log::warning("RigidBody on " + gameObject().path() +
                         ": its colliders give it no usable inertia (a shape too far from the "
                         "body or too large); it turns as a unit square of its mass");
        }
        massWarned_ = true;
    } else {
        massWarned_ = false;
    }
    body_->SetMassData(&data);
}

bool RigidBody::takes(const char* what, std::initializer_list<float> values) {
    if (body_ == nullptr) {
        return false;
    }
    for (const float v : values) {
        if (!(std::fabs(v) <= PhysicsLimits::kMaxMotion)) {
            if (!motionWarned_) {
                log::warning("RigidBody on " + gameObject().path() + ": " + what + " with " +
                             number(v) + " refused (allowed up to " +
                             number(PhysicsLimits::kMaxMotion) + " either way)");
            }
            motionWarned_ = true;
            return false;
        }
    }
    return true;
}

void RigidBody::addForce(Vec3 force) {
    if (takes("addForce", {force.x, force.z})) {
        body_->ApplyForceToCenter(ground(force), true);
    }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (takes("addForceAtPosition", {force.x, force.z, worldPoint.x, worldPoint.z})) {
        body_->ApplyForce(ground(force), ground(worldPoint), true);
    }
}

void RigidBody::addTorque(float yawTorque) {
    // Yaw is clockwise seen from above, Box2D's angle counter-clockwise.
    if (takes("addTorque", {yawTorque})) {
        body_->ApplyTorque(-yawTorque, true);
    }
}

Vec3 RigidBody::velocity() const {
    return body_ != nullptr ? world(body_->GetLinearVelocity()) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
    if (takes("setVelocity", {v.x, v.z})) {
        body_->SetLinearVelocity(ground(v));
    }
}

float RigidBody::angularVelocity() const {
    return body_ != nullptr ? -body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (takes("setAngularVelocity", {degreesPerSecond})) {
        body_->SetAngularVelocity(-degreesPerSecond * kDegToRad);
    }
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    return body_ != nullptr ? world(body_->GetLinearVelocityFromWorldPoint(ground(worldPoint)))
                            : Vec3{};
}

}  // namespace platform
