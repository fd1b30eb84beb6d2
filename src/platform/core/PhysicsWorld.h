#pragma once
// The engine's private side of physics: owns the Box2D world, keeps bodies and fixtures in
// step with the objects, and turns Box2D contacts into the engine's events. See
// platform/Physics.h for the rules the game sees.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/Physics.h"

namespace platform {

class Engine;
class GameObject;

enum class TriggerEvent { Enter, Stay, Exit };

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

    b2World& world() { return world_; }
    /// Number of steps taken so far.
    std::uint64_t stepCount() const { return steps_; }

private:
    class Listener;
    Engine& engine_;
    b2World world_;
    std::unique_ptr<Listener> listener_;
    std::uint64_t steps_ = 0;
};

}  // namespace platform
