/*
 * Moves a gate through a repeating cycle of closed, opening, open and closing, computing its
 * position from the clock alone so that later positions can be asked for without moving it.
 */
#include "driving/TimedGate.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"

namespace {
// Eases in and out, so the gate starts and stops gently.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float TimedGate::cycleSeconds() const {
    return std::max(closedSeconds, 0.0f) + std::max(openSeconds, 0.0f) +
           2.0f * std::max(moveSeconds, 0.0f);
}

float TimedGate::opennessAt(float seconds) const {
    const float cycle = cycleSeconds();
    if (!(cycle > 1e-4f)) {
        return 0.0f;
    }
    float t = std::fmod(seconds + phaseSeconds, cycle);
    if (t < 0.0f) {
        // fmod keeps the sign of its input, so a negative phase has to be wrapped: -1 becomes 6 in
        // a 7 s cycle.
        t += cycle;
    }
    const float shut = std::max(closedSeconds, 0.0f);
    const float moving = std::max(moveSeconds, 0.0f);
    const float open = std::max(openSeconds, 0.0f);
    // With closed 2, move 1 and open 3, t = 2.5 is halfway through opening and gives 0.5; t = 6.25
    // is a quarter through closing and gives about 0.84.
    if (t < shut) {
        return 0.0f;
    }
    t -= shut;
    if (t < moving) {
        return smooth(t / moving);
    }
    t -= moving;
    if (t < open) {
        return 1.0f;
    }
    t -= open;
    return moving > 0.0f ? 1.0f - smooth(t / moving) : 0.0f;
}

platform::Vec3 TimedGate::positionAfter(float seconds) const {
    return toWorld(placed() + openOffset * opennessAt(clock + seconds));
}

void TimedGate::move(float) {
    openness = opennessAt(clock);
    const float ahead = 0.05f;
    // Forward difference over 0.05 s: with a 4 m offset, openness rising by 0.1 gives 8 m/s.
    const platform::Vec2 velocity = openOffset * ((opennessAt(clock + ahead) - openness) / ahead);
    place(placed() + openOffset * openness, gameObject().localRotation().yawDegrees(), velocity);
    if (signal != nullptr) {
        signal->color = openness >= 1.0f   ? openColour
                        : openness <= 0.0f ? closedColour
                                           : movingColour;
    }
}
