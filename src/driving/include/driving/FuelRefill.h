#pragma once
// A fuel pickup: a collider tagged "Player" entering it adds 500 to the car's tank (no
// upper limit) and the pickup goes at the end of the frame.

#include "platform/core/Component.h"

class FuelRefill : public platform::Behaviour {
  public:
    void onTriggerEnter(platform::Collider& other) override;
};

inline constexpr float kFuelPickupAmount = 500.0f;
