#pragma once
// Smooth drawing of physics bodies between fixed steps.
//
// Physics moves bodies in steps of 0.02 s while the display runs at its own rate, so a
// body drawn where it is would judder. After every frame the runtime calls afterFrame():
// for each moving rigid body it keeps the pose of the last two steps. Drawing then places
// the body (and everything under it) between them, by the engine's
// physicsInterpolation(): one step behind the simulation, never ahead of it. A body moved
// by code rather than by a step (a teleport, a reset: further than its speed could take
// it) is drawn where it is at once.

#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/software/Mesh.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace platform::desktop {

class PoseInterpolator {
  public:
    /// Records the bodies' poses after a frame has run.
    void afterFrame(const Engine& engine);

    /// The map from where the object is to where it is drawn: identity unless it is, or
    /// hangs under, a tracked body.
    Affine2 correction(const GameObject& object, float alpha) const;

    /// Forgets every body (after a scene change, a resume).
    void reset() {
        tracks_.clear();
        lastAlpha_ = 0.0f;
        engineFrame_ = 0;
    }

  private:
    struct Pose {
        Vec2 position;
        float heading = 0.0f;
    };
    struct Track {
        Pose previous;
        Pose current;
        std::uint64_t seen = 0;
    };
    std::unordered_map<std::uint64_t, Track> tracks_;  // by object id
    float lastAlpha_ = 0.0f;
    std::uint64_t engineFrame_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::desktop
