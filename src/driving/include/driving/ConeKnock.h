#pragma once
// A traffic cone that shows it was knocked: when the car runs into it, it slides on along the
// car's way, turning as it goes, and lies tipped over (its tip towards where it slid) where
// it stops. Its trigger goes with it, so it hurts where it is seen.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ConeKnock : public platform::Behaviour {
  public:
    float slidePerSpeed = 0.3f;  ///< m of slide per m/s of the car
    float maxSlide = 1.6f;       ///< m
    float slideSeconds = 0.45f;  ///< s of game time
    float tipReach = 0.3f;       ///< m the tip lies off the base once tipped

    bool knocked = false;  ///< knocked at least once: lying tipped over
    int knocks = 0;

    /// Knocks the cone along `push` (m/s on the ground; its length sets the slide).
    void Knock(platform::Vec3 push);

    void onTriggerEnter(platform::Collider& other) override;
    void update() override;

  private:
    void tipOver();

    platform::Vec3 from_{};
    platform::Vec3 to_{};
    float fromYaw_ = 0.0f;
    float toYaw_ = 0.0f;
    float slideLeft_ = 0.0f;
};
