/*
 * Answers each trigger entry with one push; without a rigid body nothing happens.
 */
#include "AddForce.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"

void AddForce::onTriggerEnter(platform::Collider&) {
    if (auto* body = gameObject().getComponent<platform::RigidBody>()) {
        body->addForce(gameObject().forward() * strength);
    }
}
