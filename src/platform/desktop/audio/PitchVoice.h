#pragma once
// Pitch for sound effects, changeable while they play (the engine hum follows the revs).
//
// SDL_mixer has no pitch control, so each effect channel carries a PitchVoice registered as
// a channel effect: the channel plays its chunk on a loop only to keep the channel alive, and
// the voice writes over each buffer the chunk resampled (linear interpolation) at the current
// pitch, keeping its own read position. Pitch therefore changes smoothly, sample by sample,
// with no restarts or crossfades. Volume and pausing stay with the channel as usual.
//
// Threads: start() runs on the game thread while the channel is idle (SDL_mixer's play call
// then hands the voice to the audio thread under its lock); afterwards the game thread only
// writes the pitch and reads finished(), both atomics.

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::audio {

/// Pitch is clamped to this range (two octaves down and up).
inline constexpr float kMinPitch = 0.25f;
inline constexpr float kMaxPitch = 4.0f;

/// The pitch used for a requested one: clamped, and 1 for anything not a number.
inline float clampPitch(float pitch) {
    return pitch == pitch ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

/// Fills out (interleaved frames of `channels` samples) from src read from `position` (in
/// frames) onwards, advancing by clampPitch(pitch) frames per output frame and interpolating
/// between frames. A looping source wraps (its last frame runs into its first); a one-shot source
/// that runs out leaves the rest of out silent. Returns false once a one-shot source has run out.
bool resample(std::span<const std::int16_t> src, int channels, bool loop, float pitch,
              double& position, std::span<std::int16_t> out);

class PitchVoice {
  public:
    /// Plays chunk (in the output format, `channels` interleaved) from its start.
    void start(const Mix_Chunk& chunk, int channels, bool loop, float pitch);
    void setPitch(float pitch);
    /// A one-shot sound has played to its end (the channel is still alive, silent).
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    /// The channel effect (Mix_EffectFunc_t); data is the PitchVoice.
    static void process(int channel, void* stream, int bytes, void* data);

  private:
    const std::int16_t* samples_ = nullptr;
    std::size_t sampleCount_ = 0;
    int channels_ = 1;
    bool loop_ = false;
    double position_ = 0.0;
    std::atomic<float> pitch_{1.0f};
    std::atomic<bool> finished_{false};
};

}  // namespace platform::audio
