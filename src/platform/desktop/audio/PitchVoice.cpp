/*
 * Renders a sound at a changeable pitch into the buffers SDL_mixer hands over. start() points the
 * voice at a chunk; process() then has resample() fill each buffer, carrying the fractional read
 * position from one buffer to the next. A one-shot that runs out sets finished_, and later buffers
 * are silent until the next start().
 */
#include "PitchVoice.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

bool resample(std::span<const std::int16_t> src, int channels, bool loop, float pitch,
              double& position, std::span<std::int16_t> out) {
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = width == 0 ? 0 : src.size() / width;
    const std::size_t outFrames = width == 0 ? 0 : out.size() / width;
    const double step = clampPitch(pitch);
    for (std::size_t f = 0; f < outFrames; ++f) {
        // The end is noticed at the next output frame, so a one-shot that exactly fills a buffer
        // returns true now and false on the next call. An empty source returns false even when
        // looping.
        if (frames == 0 || (!loop && position >= static_cast<double>(frames))) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(f * width), out.end(), 0);
            return false;
        }
        // Looping over 4 frames at position 3.5 gives i = 3, frac = 0.5 and j = 0, halfway between
        // the last frame and the first. At pitch 1 the position then reaches 4.5 and wraps to 0.5.
        const auto i = static_cast<std::size_t>(position);
        const double frac = position - static_cast<double>(i);
        // A one-shot holds its last frame; a loop runs into its first.
        const std::size_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
        for (std::size_t c = 0; c < width; ++c) {
            const double a = src[i * width + c];
            const double b = src[j * width + c];
            out[f * width + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
        position += step;
        if (loop && position >= static_cast<double>(frames)) {
            // Keeps the fraction past the end, so the loop does not drift, and copes with a step
            // longer than the whole source.
            position = std::fmod(position, static_cast<double>(frames));
        }
    }
    return true;
}

void PitchVoice::start(const Mix_Chunk& chunk, int channels, bool loop, float pitch) {
    // SDL allocates chunk buffers with malloc, so they are aligned for 16-bit samples.
    samples_ = static_cast<const std::int16_t*>(static_cast<const void*>(chunk.abuf));
    // alen counts bytes: 8 bytes are 4 samples, or 2 stereo frames. The samples are not copied, so
    // the chunk must outlive the playback.
    sampleCount_ = chunk.alen / sizeof(std::int16_t);
    channels_ = channels;
    loop_ = loop;
    position_ = 0.0;
    pitch_.store(pitch, std::memory_order_relaxed);
    finished_.store(false, std::memory_order_release);
}

void PitchVoice::setPitch(float pitch) {
    pitch_.store(pitch, std::memory_order_relaxed);
}

void PitchVoice::process(int /*channel*/, void* stream, int bytes, void* data) {
    auto& voice = *static_cast<PitchVoice*>(data);
    const std::span<std::int16_t> out(static_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    // The chunk is still looping on the channel, so its samples have to be overwritten with zeros
    // or they would be heard.
    if (voice.finished_.load(std::memory_order_relaxed)) {
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    const bool more = resample({voice.samples_, voice.sampleCount_}, voice.channels_, voice.loop_,
                               voice.pitch_.load(std::memory_order_relaxed), voice.position_, out);
    if (!more) {
        voice.finished_.store(true, std::memory_order_release);
    }
}

}  // namespace platform::audio
