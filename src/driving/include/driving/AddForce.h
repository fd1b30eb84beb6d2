#pragma once
// A push volume: whenever anything enters its trigger, its own rigid body is pushed along
// its forward axis with `strength`, for one physics step.

#include "platform/core/Component.h"

class AddForce : public platform::Behaviour {
  public:
    float strength = 1.0f;
    void onTriggerEnter(platform::Collider& other) override;
};
