#pragma once
// Gains are linear in [0, 1]; SDL_mixer volumes are integers in 0..MIX_MAX_VOLUME (128).

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::audio {

/// Clamps to [0, 1]; anything not a number is silence.
inline float clampGain(float gain) {
    return gain > 0.0f ? std::min(gain, 1.0f) : 0.0f;
}

/// The SDL_mixer volume of a gain, rounded to the nearest step.
inline int mixVolume(float gain) {
    return static_cast<int>(std::lround(clampGain(gain) * MIX_MAX_VOLUME));
}

/// Seconds to whole milliseconds (negative and not-a-number are 0).
inline int toMilliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<int>(std::lround(seconds * 1000.0f)) : 0;
}

}  // namespace platform::audio
