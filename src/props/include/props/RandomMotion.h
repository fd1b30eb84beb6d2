#pragma once
// A wobble: the object moves within one unit of where it was placed, along each axis on
// its own period, the three rates drawn once (25 to 100 degrees of phase per second).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class TypeRegistry;
}

class RandomMotion : public platform::Behaviour {
  public:
    void start() override;
    void update() override;

  private:
    friend void registerPropTypes(platform::TypeRegistry& registry);

    float angleX = 0.0f;  // phases, degrees
    float angleY = 0.0f;
    float angleZ = 0.0f;
    float incrementX = 0.0f;  // rates, degrees per second
    float incrementY = 0.0f;
    float incrementZ = 0.0f;
    platform::Vec3 center{};  // where it was placed
};
