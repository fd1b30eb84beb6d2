/*
 * Moves an object around a fixed centre: start() draws the rates and records the centre, and
 * update() advances the phases. Each position is computed afresh from the centre, so errors don't
 * add up, and a move made elsewhere is overwritten.
 */
#include "props/RandomMotion.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void RandomMotion::start() {
    platform::Random& random = engine().random();
    incrementX = 25.0f + 75.0f * random.value();
    incrementY = 25.0f + 75.0f * random.value();
    incrementZ = 25.0f + 75.0f * random.value();
    center = gameObject().position();
}

void RandomMotion::update() {
    const float dt = engine().deltaTime();
    angleX += dt * incrementX;
    angleY += dt * incrementY;
    angleZ += dt * incrementZ;
    constexpr float kToRadians = 0.017453292f;
    // With all phases at 0 the offset is (1, 0, 1), not zero.
    gameObject().setPosition(center + platform::Vec3{std::cos(angleX * kToRadians),
                                                     std::sin(angleY * kToRadians),
                                                     std::cos(angleZ * kToRadians)});
}
