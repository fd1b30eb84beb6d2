#pragma once
// A pedestrian at a crossing: it waits on the kerb until the player's car comes within
// `triggerDistance` of it, then walks across at `walkSpeed` to the far kerb (`crossing`
// from where it was placed) and waits there. It crosses again, back the other way, only
// after the car has gone beyond the trigger distance and come near once more, so a car
// that waited for it can drive on without it stepping out again.

#include "driving/MovingObstacle.h"

namespace platform {
class VehicleRegistry;
}

class CrossingWalker : public MovingObstacle {
  public:
    /// The player's car is its active vehicle; found on the first frame when not set.
    platform::VehicleRegistry* _VehicleRegistry = nullptr;
    /// From the kerb where it waits to the far kerb, metres on the level's ground.
    platform::Vec2 crossing{0.0f, 6.0f};
    float walkSpeed = 1.4f;         ///< m/s
    float triggerDistance = 10.0f;  ///< m from the walker to the car's centre

    bool walking = false;       ///< read-only: on its way across
    bool onFarSide = false;     ///< read-only: waiting at the far kerb
    int crossings = 0;          ///< read-only: crossings begun
    float carDistance = -1.0f;  ///< read-only: m to the car at the last frame, -1 without one

    platform::Vec3 positionAfter(float seconds) const override;

  protected:
    void begin() override;
    void move(float step) override;

  private:
    /// The point a share `t` (0 to 1) of the way from the near kerb to the far one.
    platform::Vec2 across(float t) const { return placed() + crossing * t; }
    /// Its share of the way across from the near kerb after `metres` more walking.
    float shareAfter(float metres) const;

    float walked_ = 0.0f;  // m walked on the crossing under way
    bool armed_ = true;    // the car has been away since the last crossing
};
