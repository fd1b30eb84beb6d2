#include "driving/LoopingCar.h"

#include <cmath>

#include "platform/core/GameObject.h"

float LoopingCar::loopLength() const {
    float total = 0.0f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        total += (path[(i + 1) % path.size()] - path[i]).length();
    }
    return path.size() < 2 ? 0.0f : total;
}

platform::Vec2 LoopingCar::pointAt(float distance) const {
    // The legs' lengths, worked out once for the total and the walk along them (a loop is
    // asked for its points several times a frame); a long loop works them out again.
    constexpr std::size_t kKeptLegs = 32;
    float legs[kKeptLegs];
    const bool kept = path.size() <= kKeptLegs;
    float total = 0.0f;
    if (kept) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            legs[i] = (path[(i + 1) % path.size()] - path[i]).length();
            total += legs[i];
        }
        total = path.size() < 2 ? 0.0f : total;
    } else {
        total = loopLength();
    }
    if (!(total > 1e-4f)) {
        return path.empty() ? placed() : path.front();
    }
    float along = std::fmod(distance, total);
    if (along < 0.0f) {
        along += total;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        const platform::Vec2 a = path[i];
        const platform::Vec2 b = path[(i + 1) % path.size()];
        const float length = kept ? legs[i] : (b - a).length();
        if (along <= length && length > 0.0f) {
            return a + (b - a) * (along / length);
        }
        along -= length;
    }
    return path.front();
}

float LoopingCar::headingAt(float distance) const {
    const platform::Vec2 chord = pointAt(distance + turnReach) - pointAt(distance - turnReach);
    return chord.length() > 1e-4f ? yawOf(chord) : gameObject().localRotation().yawDegrees();
}

platform::Vec3 LoopingCar::positionAfter(float seconds) const {
    return toWorld(pointAt(distanceAt(clock + seconds)));
}

void LoopingCar::move(float) {
    if (loopLength() <= 1e-4f) {
        return;  // no loop to drive: it stays where it was placed
    }
    const float distance = distanceAt(clock);
    const platform::Vec2 at = pointAt(distance);
    // The velocity and turn that reach the next moment's pose, so the body carries on
    // between frames the way it will be placed.
    const float ahead = 0.05f;
    const platform::Vec2 velocity = (pointAt(distance + speed * ahead) - at) * (1.0f / ahead);
    const float yaw = headingAt(distance);
    float turn = headingAt(distance + speed * ahead) - yaw;
    turn = std::remainder(turn, 360.0f);
    place(at, yaw, velocity, turn / ahead);
}
