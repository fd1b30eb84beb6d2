#pragma once
// A gate on a timer: it stands shut for `closedSeconds`, slides open along `openOffset` in
// `moveSeconds`, stands open for `openSeconds`, slides shut again in `moveSeconds`, and so
// on. `phaseSeconds` is where in that cycle it is when the level starts (0: just shut).
// Its signal light shows the open colour only while it stands fully open.

#include "driving/MovingObstacle.h"

namespace platform {
class SpriteRenderer;
}

class TimedGate : public MovingObstacle {
  public:
    /// From where it stands shut to where it stands open, metres on the level's ground.
    platform::Vec2 openOffset{6.0f, 0.0f};
    float closedSeconds = 4.0f;
    float openSeconds = 4.0f;
    float moveSeconds = 1.5f;
    float phaseSeconds = 0.0f;
    platform::SpriteRenderer* signal = nullptr;
    platform::Color openColour{0.180f, 0.780f, 0.420f, 1.0f};    // the palette's go
    platform::Color movingColour{1.0f, 0.788f, 0.251f, 1.0f};    // gold
    platform::Color closedColour{0.933f, 0.275f, 0.282f, 1.0f};  // danger

    /// Read-only: 0 shut, 1 fully open.
    float openness = 0.0f;

    /// How far open it is (0 to 1) at clock time `seconds`.
    float opennessAt(float seconds) const;
    /// The length of one cycle, seconds.
    float cycleSeconds() const;

    platform::Vec3 positionAfter(float seconds) const override;

  protected:
    void move(float step) override;
};
