#pragma once
// The engine's private side of physics: owns the Box2D world, keeps bodies and fixtures in
// step with the objects, and turns Box2D contacts into the engine's events. See
// platform/Physics.h for the rules the game sees.
//
// Bookkeeping is by id, never by pointer: every collider and every Box2D body gets an id
// when it joins and loses it when it leaves, so an event recorded for something that has
// gone since is recognised and dropped. A collider that leaves (disabled, destroyed or on
// an object that went inactive) drops its trigger overlaps silently: no exit is delivered.

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Physics.h"

namespace platform {

class Engine;
class GameObject;

enum class TriggerEvent { Enter, Stay, Exit };

/// An object's pose in the ground plane as Box2D sees it: (x, z), angle = -yaw.
b2Transform groundTransform(const GameObject& object);
float box2dAngle(Quat rotation);
b2BodyType toBox2d(BodyType type);

/// A collider's Box2D shape, placed in the frame of a body that sits at bodyObject.
struct ColliderShape {
    enum class Kind { None, Box, Circle };
    Kind kind = Kind::None;
    b2PolygonShape box;
    b2CircleShape circle;
    const b2Shape* shape() const;
};
ColliderShape shapeInBodyFrame(const Collider& collider, const GameObject& bodyObject);

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step: pushes poses that code changed into Box2D (waking the bodies),
    /// steps, writes dynamic and kinematic poses back to the objects, then delivers the
    /// step's events in the documented order.
    void step(float seconds);

    // Called by the components as they become enabled/active or go away.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Rebuilds a collider's fixture (its shape or contact offset changed).
    void refreshCollider(Collider& collider);

    /// Delivers an event now, as a step would (the automation driver's injection).
    void deliverTrigger(TriggerEvent event, Collider& trigger, Collider& other);
    void deliverCollision(GameObject& a, GameObject& b);

    /// Pushes every moved object's pose into Box2D now (after a teleport).
    void syncTransforms();

    /// Notes that `object`, which has colliders in the world on it or below it, moved, or
    /// that one of its colliders changed: the next sync looks at the colliders there.
    /// (Moves of other objects cannot move a collider and are not looked at.)
    void queueMoved(GameObject& object);
    /// Lets go of queued objects that are destroyed, before the engine frees them.
    void forgetDestroyedObjects();
    /// Adds `delta` to the colliders counted below `object` and each of its ancestors.
    static void countColliders(GameObject* object, int delta);

    b2World& world() { return world_; }
    /// Number of steps taken so far.
    std::uint64_t stepCount() const { return steps_; }

    /// The collider's fixture, or null while it takes no part.
    static b2Fixture* fixtureOf(const Collider& collider) { return collider.fixture_; }
    /// The Box2D body the collider's fixture is on (its rigid body's or its own static one).
    static b2Body* bodyOf(const Collider& collider);
    /// The collider a fixture was made for (every fixture in the world has one).
    static Collider* colliderOf(b2Fixture& fixture);
    /// Runs `change` (a fixture destroyed, a body's type set) while the body's fixtures
    /// show Box2D no density, then gives them theirs back. Box2D works a body's mass out
    /// itself at those calls and asserts on what it finds odd (a small shape far from its
    /// body's origin cancels to no inertia); RigidBody::applyMass sets the mass right after.
    static void withoutBox2dMass(b2Body& body, const std::function<void()>& change);

  private:
    class Listener;
    using Id = std::uint64_t;
    using Key = std::pair<Id, Id>;

    struct BodyRecord {
        b2Body* body = nullptr;
        GameObject* object = nullptr;  // the rigid body's object, or the collider's
        RigidBody* rigid = nullptr;    // null for a collider's own static body
    };
    // One Box2D contact starting or stopping to touch, as the listener saw it.
    struct ContactEvent {
        bool begin = false;
        bool sensor = false;
        Id trigger = 0;  // for sensor contacts: the trigger side, else fixture A's collider
        Id other = 0;
        Id bodyA = 0;  // bodies of `trigger` and `other`
        Id bodyB = 0;
    };
    struct Overlap {
        int touching = 0;          // touching fixture contacts Box2D reports
        bool overlapping = false;  // what the game has been told
        std::uint64_t since = 0;   // sequence of the enter, for delivery order
        std::uint64_t until = 0;   // sequence of the exit
    };
    struct BodyContact {
        int touching = 0;
    };
    // A trigger pair in delivery order: its enter (or exit) sequence, then its key.
    using Ordered = std::pair<std::uint64_t, Key>;
    struct PendingCollision {
        Key bodies;
        Id colliderA = 0;  // the colliders of the contact that began it, on bodies.first
        Id colliderB = 0;  // and bodies.second
    };

    void record(bool begin, b2Contact& contact);

    // Bodies.
    b2Body* createBody(b2BodyType type, GameObject& object, RigidBody* rigid);
    void destroyBody(b2Body* body);
    void wakeAround(b2Body& body);
    /// The same for what one fixture touches or may touch.
    void wakeAround(b2Fixture& fixture);
    const BodyRecord* recordOf(const b2Body* body) const;

    // Colliders.
    bool registered(const Collider& collider) const;
    bool participates(const Collider& collider) const;
    void attach(Collider& collider);
    void detach(Collider& collider);
    void reshape(Collider& collider);
    /// The same with the shape in its body's frame already worked out; without refitNow
    /// the caller refits the body afterwards.
    void reshape(Collider& collider, const ColliderShape& shape, bool refitNow = true);
    /// Brings a body's broad-phase boxes and mass in line with its fixtures' shapes.
    void refit(b2Body& body);
    void forget(Collider& collider);
    Collider* liveCollider(Id id) const;
    void applyMassOf(b2Body* body);

    // The step's halves.
    /// Brings one collider's fixture in line with its object and settings; the body to
    /// wake when it was moved or rebuilt, else null.
    b2Body* syncCollider(Collider& c, bool bodiesMayHaveChanged);
    /// The colliders on and below the queued objects, once each, in the order they joined;
    /// empties the queue.
    void takeQueuedColliders(std::vector<Collider*>& out);
    void writeBack();
    void deliverEvents();
    void applyTriggerEvents(const std::vector<ContactEvent>& events);
    std::vector<PendingCollision> applyBodyEvents(const std::vector<ContactEvent>& events);
    /// Tells every side of the pair; stops between sides once stillValid() is false.
    template <class StillValid>
    void sendTrigger(TriggerEvent event, Collider& trigger, Collider& other,
                     const StillValid& stillValid);
    void sendCollision(GameObject& to, const Collision& collision);
    std::pair<Key, bool> triggerKey(Id a, bool sensorA, Id b, bool sensorB) const;

    Engine& engine_;
    b2World world_;
    std::unique_ptr<Listener> listener_;
    std::uint64_t steps_ = 0;
    Id nextId_ = 1;
    std::uint64_t sequence_ = 0;

    std::vector<RigidBody*> rigidBodies_;  // in physics, in the order they joined
    std::vector<Collider*> colliders_;     // in physics, in the order they joined
    // GameObject::hierarchyVersion() and RigidBody::bodiesVersion() at the last sync.
    std::uint64_t syncedHierarchy_ = 0;
    std::uint64_t syncedBodies_ = 0;
    // GameObject::lastTransformVersion() as of which every move was the physics' own: set
    // by syncTransforms(), and carried over its own write-back by writeBack().
    std::uint64_t quietSince_ = 0;
    std::vector<GameObject*> queued_;   // see queueMoved(); in the order they were queued
    std::vector<Collider*> toLookAt_;   // kept between syncs for its capacity, as is
    std::vector<GameObject*> walk_;     // the walk over the queued objects' subtrees
    std::vector<b2Fixture*> reshaped_;  // fixtures on rigid bodies this sync reshaped
    std::uint64_t syncs_ = 0;
    std::unordered_map<const Collider*, Id> colliderIds_;
    std::unordered_map<Id, Collider*> collidersById_;
    std::unordered_map<const b2Body*, Id> bodyIds_;
    std::unordered_map<Id, BodyRecord> bodies_;

    std::vector<ContactEvent> pending_;  // recorded since the last delivery
    // Lent to each delivery for their capacity (see Borrowed in the source).
    std::vector<ContactEvent> spareEvents_;
    std::vector<Key> spareKeys_;
    std::vector<Ordered> spareEnters_;
    std::vector<Ordered> spareStays_;
    std::vector<Ordered> spareExits_;
    std::map<Key, Overlap> overlaps_;      // (trigger, other) collider ids
    std::map<Key, BodyContact> touching_;  // body ids, lower first
};

}  // namespace platform
