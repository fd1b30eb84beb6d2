/*
 * Copies a stored value into a component on the same object. The colour goes out on every update,
 * the contact offset only in start(), so later changes to contactOffset don't reach the collider.
 */
#include "props/SmallProps.h"

#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"

void indicator::update() {
    if (auto* sprite = gameObject().getComponent<platform::SpriteRenderer>()) {
        sprite->color = a;
    }
}

void ContactOffsetSetter::start() {
    col = gameObject().getComponent<platform::Collider>();
    if (col != nullptr) {
        col->setContactOffset(contactOffset);
    }
}
