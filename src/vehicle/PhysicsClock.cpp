#include "PhysicsClock.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace platform::vehicle {

long long physicsStepsSoFar(const Engine& engine) {
    // The engine adds each frame's scaled time both to the game clock and to the
    // accumulator, and takes a fixed step out of the accumulator for every step, so the
    // difference is a whole number of steps.
    const double waiting = static_cast<double>(engine.physicsInterpolation()) * Engine::kFixedStep;
    return std::llround((engine.time() - waiting) / Engine::kFixedStep);
}

}  // namespace platform::vehicle
