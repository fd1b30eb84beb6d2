/*
 * Applies a stored colour and a collider setting to components found on the same object.
 */
#include "SmallProps.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

void indicator::update() {
    if (auto* sprite = gameObject().getComponent<platform::SpriteRenderer>()) {
        sprite->color = a;
    }
}

void ContactOffsetSetter::start() {
    // Must precede the null check, which covers objects without a collider.
    col = gameObject().getComponent<platform::Collider>();
    if (col != nullptr) {
        col->setContactOffset(contactOffset);
    }
}
