#pragma once
// Spinners: every frame the object turns by Angles × frame time × SpeedOfRotation degrees
// about its own local axes. Rotate and CarModelRotator are the same behaviour under two
// names (signs and pickups use one, the garage's turntables the other).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Rotate : public platform::Behaviour {
  public:
    float SpeedOfRotation = 10.0f;
    platform::Vec3 Angles{};
    void update() override;
};

class CarModelRotator : public Rotate {};
