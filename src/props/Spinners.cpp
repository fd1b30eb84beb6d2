/*
 * Turns the object at a rate independent of frame rate.
 */
#include "Spinners.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

void Rotate::update() {
    gameObject().rotate(Angles * engine().deltaTime() * SpeedOfRotation);
}
