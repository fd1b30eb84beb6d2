/*
 * Glides this object in a straight line to where the target stood at the call, over one second of
 * engine time; a null target does nothing.
 */
#include "frontend/CameraMove.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void CameraMove::MoveCameraToNextPosition(platform::GameObject* tra) {
    if (tra == nullptr) {
        return;
    }
    startTask(LerpFromTo(gameObject().position(), tra->position(), 1.0f));
}

platform::Task CameraMove::LerpFromTo(platform::Vec3 pos1, platform::Vec3 pos2, float duration) {
    float t = 0.0f;
    while (t < duration) {
        gameObject().setPosition(pos1 + (pos2 - pos1) * (t / duration));
        co_await platform::nextFrame();
        t += engine().deltaTime();
    }
    // The loop ends without drawing t = duration, so this puts the object exactly on the target.
    gameObject().setPosition(pos2);
}
