#pragma once
// A car that drives round a fixed loop across the lot at a steady speed, for ever: the
// corners of `path` in order and back from the last to the first. It starts `startDistance`
// metres along the loop from the first corner. Its heading follows the chord between the
// points `turnReach` behind and ahead of it on the loop, so it turns through the corners
// the way a car does instead of snapping round them.

#include <vector>

#include "driving/MovingObstacle.h"

class LoopingCar : public MovingObstacle {
  public:
    /// The loop's corners on the level's ground (x, z); the last joins the first.
    std::vector<platform::Vec2> path;
    float speed = 5.0f;          ///< m/s along the loop
    float startDistance = 0.0f;  ///< m along the loop from its first corner at the start
    float turnReach = 1.3f;      ///< m behind and ahead that set the heading

    /// The loop's length, metres (0 without two distinct corners).
    float loopLength() const;
    /// The point `distance` metres along the loop from its first corner (wrapping round).
    platform::Vec2 pointAt(float distance) const;

    platform::Vec3 positionAfter(float seconds) const override;

  protected:
    void move(float step) override;

  private:
    /// Metres along the loop at clock time `seconds`.
    float distanceAt(float seconds) const { return startDistance + speed * seconds; }
    float headingAt(float distance) const;
};
