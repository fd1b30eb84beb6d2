#pragma once
// Counting the engine's physics steps from outside the physics: behaviours that act once
// per fixed step (the vehicle) run their work in update() for every step taken since the
// last frame.

namespace platform {
class Engine;
}

namespace platform::vehicle {

/// Fixed steps the engine has taken (or skipped after a stall) since it was created:
/// game time not still waiting in the physics accumulator, in whole steps.
long long physicsStepsSoFar(const Engine& engine);

}  // namespace platform::vehicle
