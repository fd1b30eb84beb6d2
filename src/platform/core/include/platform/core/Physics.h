#pragma once
// Physics on Box2D in the ground plane (world x/z; Box2D's y is the world's z).
//
// A collider belongs to the rigid body on its own object or nearest ancestor, else to a
// static body of its own. Trigger and collision events are delivered after each fixed
// step, never inside Box2D's callbacks; bodies are created, moved and destroyed between
// steps. docs/engine.md gives the event order, who receives each event and what happens
// when a collider leaves the world.

#include <cstdint>
#include <initializer_list>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace platform {

class BoxCollider;
class CircleCollider;
class RigidBody;

enum class BodyType { Static, Kinematic, Dynamic };

/// What the physics takes. The engine's fields declare these as their ranges, so content
/// and the automation driver cannot go past them; code that does (a setter given a value
/// outside them or not finite, a body mass out of them) gets a log line and a safe result,
/// so no value reaches Box2D that it would assert on.
struct PhysicsLimits {
    static constexpr float kMaxLength = 1e4f;  ///< m: a collider's size, radius and centre
    static constexpr float kMinMass = 1e-3f;   ///< kg
    static constexpr float kMaxMass = 1e6f;    ///< kg
    static constexpr float kMaxDensity = 1e6f;
    static constexpr float kMaxFriction = 100.0f;
    static constexpr float kMaxRestitution = 1.0f;
    static constexpr float kMaxDamping = 1000.0f;
    static constexpr float kMaxContactOffset = 10.0f;  ///< m
    /// The largest force (N), torque (N m) or velocity (m/s, degrees/s) a body is given:
    /// past it Box2D's step leaves a float's range on the lightest body.
    static constexpr float kMaxMotion = 1e20f;
};

class RigidBody : public Component {
  public:
    RigidBody* asRigidBody() override { return this; }
    BodyType bodyType = BodyType::Dynamic;
    /// The body's whole mass; its solid colliders (not triggers) place the centre of mass
    /// and the inertia. A body without any keeps this mass with a unit square's inertia.
    /// A mass outside PhysicsLimits (or not finite) is taken as 1 kg, with a log line.
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// Continuous collision detection for fast bodies (the player's car).
    bool bullet = false;

    // Forces, torques and velocities past PhysicsLimits::kMaxMotion, or not finite, are
    // refused (the first with a log line): the body carries on as it was.

    /// Applies a force for the next physics step only (the plain force mode), at the
    /// centre of mass. Its effect scales with the mass and the step length.
    void addForce(Vec3 force);
    /// A force at a world point (wheels of a vehicle), for the next step only.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);
    void addTorque(float yawTorque);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Yaw rate in degrees per second, clockwise seen from above.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Velocity of the body at a world point.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    b2Body* body() const { return body_; }
    /// Changes whenever a rigid body anywhere joins the world or leaves it.
    static std::uint64_t bodiesVersion() { return bodiesVersion_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    // The public fields as last pushed into Box2D, so changes made later are noticed.
    // Compared bit for bit, so a field left at NaN counts as unchanged.
    struct Settings {
        BodyType bodyType = BodyType::Dynamic;
        float mass = 0.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        bool bullet = false;
        bool operator==(const Settings& other) const;
    };
    Settings wanted() const;
    /// Pushes type, damping, bullet and mass into the body.
    void applySettings();
    /// Makes the body's mass equal `mass`, keeping the fixtures' centre and inertia shape.
    void applyMass();
    /// `mass` when PhysicsLimits allow it, else 1 kg.
    float usableMass() const;
    /// Whether the body is in the world and `values` are within kMaxMotion; logs the first
    /// refusal of the body's life (a driving model gone wrong asks again every step).
    bool takes(const char* what, std::initializer_list<float> values);

    b2Body* body_ = nullptr;
    std::uint64_t syncedVersion_ = 0;
    Settings applied_{};
    // The Box2D pose last written to the object, and the object's version after it.
    float writtenX_ = 0.0f;
    float writtenY_ = 0.0f;
    float writtenAngle_ = 0.0f;
    std::uint64_t writtenVersion_ = 0;
    // The last mass data worked out had to be replaced (and that was logged).
    bool massWarned_ = false;
    // A force or velocity given was refused (and that was logged).
    bool motionWarned_ = false;
    inline static std::uint64_t bodiesVersion_ = 1;
};

class Collider : public Component {
  public:
    // The settings are set through these so that the physics learns of a change instead of
    // checking every collider on every step; a change takes effect at the next step. A
    // value outside PhysicsLimits, or not finite, is refused with a log line: the setting
    // keeps its value.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger) { change(isTrigger_, trigger); }
    /// Skin width around the shape, as Box2D's polygon radius (0.01 by default). Unlike the
    /// other settings it is applied at once.
    float contactOffset() const { return contactOffset_; }
    void setContactOffset(float offset);
    /// Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);
    float density() const { return density_; }
    void setDensity(float density);

    /// The rigid body this collider belongs to, or null when static.
    RigidBody* attachedRigidBody() const;
    Collider* asCollider() override { return this; }
    /// This collider as a box or a disc, or null: the physics asks on every step a steered
    /// wheel turns, where a cast would cost more than the rest of working out its shape.
    virtual const BoxCollider* asBox() const { return nullptr; }
    virtual const CircleCollider* asCircle() const { return nullptr; }
    /// The object of the rigid body it belongs to (its own object when it has none).
    GameObject& bodyObject() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    friend class PhysicsWorld;
    // Everything the fixture is built from apart from the pose, as last built.
    struct Settings {
        bool trigger = false;
        float friction = 0.0f;
        float restitution = 0.0f;
        float density = 0.0f;
        float contactOffset = 0.0f;
        Vec3 center{};
        Vec3 size{};
        float radius = 0.0f;
        bool operator==(const Settings&) const = default;
    };
    // settings() and hasAppliedSettings() name the same fields, and addShape() and
    // hasAppliedShape() the same measures: a field added to Settings goes into all four.
    Settings settings() const {
        Settings s{isTrigger_,     friction_, restitution_, density_,
                   contactOffset_, center_,   {},           0.0f};
        addShape(s);
        return s;
    }
    /// Adds the shape's own measures (a box's size, a disc's radius) to `settings`.
    virtual void addShape(Settings& settings) const { (void)settings; }
    /// settings() == applied_, read off the fields in place without building Settings.
    bool hasAppliedSettings() const {
        return isTrigger_ == applied_.trigger && friction_ == applied_.friction &&
               restitution_ == applied_.restitution && density_ == applied_.density &&
               contactOffset_ == applied_.contactOffset && center_ == applied_.center &&
               hasAppliedShape();
    }
    /// The shape's own measures are those in applied_.
    virtual bool hasAppliedShape() const { return true; }

    /// Sets a setting and notes that the physics has to look at this collider again.
    template <class V>
    void change(V& setting, const V& value) {
        setting = value;
        changed_ = true;
        if (fixture_ != nullptr) {
            queueForNextStep();
        }
    }
    /// Puts this collider's object in the physics' queue of what to look at next step.
    void queueForNextStep();
    /// Whether `value` lies within [min, max] (a finite number); logs the refusal of
    /// `setting` when not.
    bool accepts(const char* setting, float value, float min, float max) const;

    bool isTrigger_ = false;
    Vec3 center_{};
    float friction_ = 0.4f;
    float restitution_ = 0.1f;
    float density_ = 1.0f;
    float contactOffset_ = 0.01f;
    // A setting was set since the physics last applied them (it clears this).
    bool changed_ = false;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownStaticBody_ = nullptr;
    std::uint64_t syncedVersion_ = 0;
    Settings applied_{};
    // The id it joined the world with (ids grow in the order colliders join), and the
    // last sync that took it to be looked at.
    std::uint64_t worldId_ = 0;
    std::uint64_t lookedAtInSync_ = 0;
    // The fixture's own mass, centre and inertia as Box2D last worked them out from its
    // shape and density: a body's mass sums its fixtures', and a car steering reshapes
    // only its front wheels' (the physics forgets them when it sets a shape or density).
    friend class RigidBody;
    bool massPartKnown_ = false;
    float massPartMass_ = 0.0f;
    float massPartX_ = 0.0f;
    float massPartY_ = 0.0f;
    float massPartI_ = 0.0f;

  private:
    // attachedRigidBody() as last worked out, and the hierarchy and bodies versions it holds
    // for: the physics asks for it for every collider on every step.
    mutable RigidBody* attachedBody_ = nullptr;
    mutable std::uint64_t attachedForHierarchy_ = 0;
    mutable std::uint64_t attachedForBodies_ = 0;
};

/// A box; its size is its extent along the object's local x, y and z (y is ignored).
class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    /// Each extent is taken as its magnitude, up to PhysicsLimits::kMaxLength.
    void setSize(Vec3 size);
    const BoxCollider* asBox() const override { return this; }

  protected:
    void addShape(Settings& settings) const override { settings.size = size_; }
    bool hasAppliedShape() const override { return size_ == applied_.size; }

  private:
    Vec3 size_{1, 1, 1};
};

/// A disc in the ground plane.
class CircleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    /// Taken as its magnitude, up to PhysicsLimits::kMaxLength.
    void setRadius(float radius);
    const CircleCollider* asCircle() const override { return this; }

  protected:
    void addShape(Settings& settings) const override { settings.radius = radius_; }
    bool hasAppliedShape() const override { return radius_ == applied_.radius; }

  private:
    float radius_ = 0.5f;
};

/// The other side of a collision, as seen by one of the two bodies.
struct Collision {
    GameObject* gameObject = nullptr;  // the object that carries the other body
    Collider* collider = nullptr;      // the other side's collider of the first contact
    RigidBody* rigidBody = nullptr;    // null for a static collider
};

}  // namespace platform
