#pragma once
// A hazard that moves by itself: a car on a loop round the lot, a walker on a crossing, a
// gate on a timer. Each is a kinematic body carrying a LevelFail, so a touch is a hit like
// any other obstacle's, and each moves by its own clock of game seconds, started on the
// level's first frame. Game time stands still until the start button, so every play of a
// level sees the same traffic at the same moment of the drive, and replays, the autopilot
// and the determinism checks see exactly what the player saw.
//
// Ground points are written in the level's own x, z (its layout's space), like the
// positions of the layout's children.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class MovingObstacle : public platform::Behaviour {
  public:
    /// Read-only: game seconds the obstacle has moved for.
    float clock = 0.0f;

    /// Where the obstacle's object will be, in world space, `seconds` of game time from now
    /// if nothing but its own clock moves it: what a driver waiting for a clear road looks
    /// ahead with.
    virtual platform::Vec3 positionAfter(float seconds) const = 0;

    void start() override;
    void update() override;

  protected:
    /// Called once on the first frame, after the object's placed position is known.
    virtual void begin() {}
    /// Places the obstacle for the clock's new value; `step` is the game time since the
    /// last call (0 while the level waits for its start button).
    virtual void move(float step) = 0;

    /// Puts the object at `ground` turned to `yawDegrees` (0: facing the level's +z), and
    /// gives its kinematic body the ground velocity (m/s) and yaw rate (degrees per
    /// second, clockwise from above) that carry it on until the next frame places it again.
    void place(platform::Vec2 ground, float yawDegrees, platform::Vec2 velocity = {},
               float yawRate = 0.0f);
    /// A point of the level's ground in world space.
    platform::Vec3 toWorld(platform::Vec2 ground) const;
    /// Where the object was placed in the level, on the ground.
    platform::Vec2 placed() const { return placed_; }

  private:
    platform::Vec2 placed_;
};

/// The heading, in degrees from +z towards +x, of a ground direction.
float yawOf(platform::Vec2 direction);
