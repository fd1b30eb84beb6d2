#pragma once
// Components and behaviours: what sits on a scene object.
//
// Lifecycle of a component, in the order the engine calls it (only while the component
// is enabled and its object is active in the hierarchy, except awake()):
//
//   awake()        once, when the object first becomes active in the hierarchy (also for
//                  a disabled component). Other objects of the same scene already exist
//                  and their fields are filled, but they may not have awoken yet.
//   onEnable()     each time the component becomes enabled and its object active.
//   start()        once, at the start of the first frame in which it is enabled and
//                  active, before its first update().
//   update()       every frame, in creation order, also at time scale 0.
//   onTriggerEnter/Stay/Exit(other), onCollisionEnter(collision)
//                  after each physics step, before update(); see Physics.h.
//   onSceneLoadProgress(load)
//                  at the end of a frame whose load step moved a background load on
//                  while the current scene stays (built, waiting to be swapped in), so
//                  the frame about to be drawn can show it. Started components only.
//   onDisable()    when it stops being enabled and active (also before destruction).
//   onDestroy()    once, when the component or its object is destroyed.
//
// Inside any hook, changes to the world are safe: destroy() waits for the end of the
// frame, new objects and children join the next start()/update() pass, and physics
// changes are applied outside Box2D's step. Do not keep pointers to objects across a
// scene load unless they are persistent.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Task.h"

namespace platform {

class Engine;
class GameObject;
class Collider;
class LoadOperation;
class RigidBody;
struct Collision;
struct TypeInfo;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    /// The registered type (name, fields, operations), or null for an unregistered type.
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component, calling onEnable()/onDisable() as they fall due.
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onSceneLoadProgress(const LoadOperation& load) { (void)load; }
    virtual void onDestroy() {}

    /// This component as a rigid body, or null: lets the physics find an object's body on
    /// every step without a dynamic_cast per component.
    virtual RigidBody* asRigidBody() { return nullptr; }
    /// This component as a collider, or null, for the same reason.
    virtual Collider* asCollider() { return nullptr; }

  protected:
    Component() = default;

  private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t order_ = 0;  // creation order, for update()
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable() called and onDisable() not yet
    bool destroyed_ = false;
    bool updates_ = true;  // has an update() of its own (see TypeInfo::overridesUpdate)
};

/// A component with game logic: adds scheduled calls and frame tasks.
class Behaviour : public Component {
  public:
    /// Calls fn once, after `seconds` of game time (never while the time scale is 0).
    /// Dropped when this behaviour's object is destroyed.
    void invoke(std::function<void()> fn, float seconds);
    /// Starts a frame task owned by this behaviour's object; its first step runs now.
    void startTask(Task task);
};

}  // namespace platform
