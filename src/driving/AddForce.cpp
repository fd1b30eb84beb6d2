/*
 * Pushes a rigid body along its own forward axis, once per trigger entry.
 */
#include "driving/AddForce.h"

#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

void AddForce::onTriggerEnter(platform::Collider&) {
    if (auto* body = gameObject().getComponent<platform::RigidBody>()) {
        body->addForce(gameObject().forward() * strength);
    }
}
