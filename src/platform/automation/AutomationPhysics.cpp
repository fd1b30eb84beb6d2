// trigger, collide, teleport: physics events and moves injected by a script.
#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/PhysicsWorld.h"

namespace platform::automation {
namespace {

// Resolves the object first and its collider second, so a wrong path, a missing collider and an
// inactive one each get their own message. An inactive collider is an error rather than an event
// quietly delivered.
Collider& colliderAt(AutomationSession& s, const json& r, const char* key) {
    GameObject& o = s.objectAt(r, key);
    Collider* c = o.getComponent<Collider>();
    if (c == nullptr) {
        throw AutomationError("object " + s.pathOf(o) + " has no collider");
    }
    if (!c->isActiveAndEnabled()) {
        throw AutomationError("the collider of " + s.pathOf(o) +
                              " is not active, so physics would not see it");
    }
    return *c;
}

// Checks the shape first, then each number. Magnitudes above 1e7 get the same error as non-finite
// ones: 1e7 is accepted, 2e7 is refused.
Vec3 vec3Arg(const json& r, const char* key) {
    if (!has(r, key) || !r[key].is_array() || r[key].size() != 3) {
        throw AutomationError(std::string("argument '") + key + "' must be [x, y, z]");
    }
    Vec3 v;
    // Pointers to the three members let the loop fill the vector by index.
    float* parts[3] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < 3; ++i) {
        const json& n = r[key][i];
        // is_number() has to come first, because get<double>() throws on other kinds and the
        // script would get the library's message instead of this one.
        if (!n.is_number() || !std::isfinite(n.get<double>()) || std::fabs(n.get<double>()) > 1e7) {
            throw AutomationError(std::string("argument '") + key +
                                  "' must hold three finite numbers");
        }
        *parts[i] = static_cast<float>(n.get<double>());
    }
    return v;
}

}  // namespace

void registerPhysicsOperations(AutomationSession& s) {
    s.addOperation("trigger", [&s](const json& r) -> json {
        s.checkStarted("trigger");
        const std::string event = stringArg(r, "event");
        TriggerEvent kind{};
        if (event == "enter") {
            kind = TriggerEvent::Enter;
        } else if (event == "stay") {
            kind = TriggerEvent::Stay;
        } else if (event == "exit") {
            kind = TriggerEvent::Exit;
        } else {
            throw AutomationError("argument 'event' must be enter, stay or exit");
        }
        // Both colliders are resolved before anything is delivered, so a bad "other" causes no
        // event.
        Collider& trigger = colliderAt(s, r, "trigger");
        Collider& other = colliderAt(s, r, "other");
        s.engine().physics().deliverTrigger(kind, trigger, other);
        return json::object();
    });
    s.addOperation("collide", [&s](const json& r) -> json {
        s.checkStarted("collide");
        // Collisions are delivered between objects, not colliders, so these arguments go through
        // objectAt rather than colliderAt.
        GameObject& a = s.objectAt(r, "object");
        GameObject& b = s.objectAt(r, "other");
        s.engine().physics().deliverCollision(a, b);
        return json::object();
    });
    s.addOperation("teleport", [&s](const json& r) -> json {
        s.checkStarted("teleport");
        GameObject& o = s.objectAt(r, "path");
        // Position and rotation are both parsed before the object is touched; a malformed rotation
        // therefore leaves it where it was.
        const Vec3 position = vec3Arg(r, "position");
        const bool turn = has(r, "rotation");
        // The flag separates an absent rotation, which keeps the current orientation, from an
        // explicit [0, 0, 0], which resets it.
        const Vec3 rotation = turn ? vec3Arg(r, "rotation") : Vec3{};
        o.setPosition(position);
        if (turn) {
            o.setEulerAngles(rotation);
        }
        // A teleported car arrives at rest, as after a respawn.
        if (auto* body = o.getComponent<RigidBody>()) {
            body->setVelocity({});
            body->setAngularVelocity(0.0f);
        }
        // Must follow both setters, so that physics takes over the final position and rotation
        // together.
        s.engine().physics().syncTransforms();
        return json::object();
    });
}

}  // namespace platform::automation
