/*
 * Scales each turn by the frame time, so the speed doesn't depend on the frame rate.
 */
#include "props/Spinners.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void Rotate::update() {
    gameObject().rotate(Angles * engine().deltaTime() * SpeedOfRotation);
}
