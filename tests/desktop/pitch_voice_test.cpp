// The resampler behind effect pitch, on hand-made sample buffers: no mixer, no device.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "PitchVoice.h"

namespace {

using platform::audio::PitchVoice;
using platform::audio::resample;

using Samples = std::vector<std::int16_t>;

// Makes one resample() call into a new buffer. `position` is read and written back, so a caller
// that passes the same variable again continues where the last call stopped.
Samples render(const Samples& src, int channels, bool loop, float pitch, double& position,
               std::size_t frames, bool* more = nullptr) {
    // The fill is a value no case expects, so a sample that resample() leaves unwritten fails the
    // comparison instead of passing as silence.
    Samples out(frames * static_cast<std::size_t>(channels), 12345);
    const bool result = resample(src, channels, loop, pitch, position, out);
    if (more != nullptr) {
        *more = result;
    }
    return out;
}

TEST(PitchResample, PitchOneCopiesTheSourceFrameForFrame) {
    const Samples stereo{10, -10, 20, -20, 30, -30, 40, -40};
    double position = 0.0;
    EXPECT_EQ(render(stereo, 2, false, 1.0f, position, 4), stereo);
    EXPECT_DOUBLE_EQ(position, 4.0);
}

TEST(PitchResample, PitchSetsTheSpeedThroughTheSource) {
    // Each frame is worth 100 times its index, so an output value shows the source position it was
    // read from.
    const Samples ramp{0, 100, 200, 300, 400, 500, 600, 700};
    struct Case {
        const char* name;
        float pitch;
        Samples expected;
    };
    // At 1.5 the reads fall on 0, 1.5, 3 and 4.5, giving 0, 150, 300, 450. At 100 the step is held
    // to 4: frames 0 and 4 sound, then 8 is past the end and the rest is silence.
    const Case cases[] = {
        {"an octave up skips every other frame", 2.0f, {0, 200, 400, 600}},
        {"an octave down interpolates between frames", 0.5f, {0, 50, 100, 150}},
        {"a fifth up lands between frames", 1.5f, {0, 150, 300, 450}},
        {"beyond four is four", 100.0f, {0, 400, 0, 0}},
        {"not a number is one", std::numeric_limits<float>::quiet_NaN(), {0, 100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double position = 0.0;
        EXPECT_EQ(render(ramp, 1, false, c.pitch, position, 4), c.expected);
    }
}

TEST(PitchResample, LoopsRunFromTheirLastFrameIntoTheirFirst) {
    const Samples src{0, 100, 200, 300};
    double position = 2.5;
    // 2.5 -> between 200 and 300; 3.5 -> between 300 and the first frame; then wraps.
    EXPECT_EQ(render(src, 1, true, 1.0f, position, 4), (Samples{250, 150, 50, 150}));
    // Four steps of one from 2.5 reach 6.5, which less the loop's four frames is 2.5 again.
    EXPECT_DOUBLE_EQ(position, 2.5);
    bool more = false;
    render(src, 1, true, 4.0f, position, 100, &more);
    EXPECT_TRUE(more) << "a loop never runs out";
    EXPECT_LT(position, 4.0);
}

TEST(PitchResample, AOneShotThatRunsOutLeavesSilenceAndSaysSo) {
    const Samples src{100, 200, 300};
    double position = 0.0;
    bool more = true;
    EXPECT_EQ(render(src, 1, false, 1.0f, position, 5, &more), (Samples{100, 200, 300, 0, 0}));
    EXPECT_FALSE(more);
    // The position left by the call before is already past the end, so this buffer is silent from
    // its first sample.
    EXPECT_EQ(render(src, 1, false, 1.0f, position, 2, &more), (Samples{0, 0}));
    EXPECT_FALSE(more);

    // Exactly as many frames as the source has: the end is reached, but no output frame lacked
    // sound.
    position = 0.0;
    render(src, 1, false, 1.0f, position, 3, &more);
    EXPECT_TRUE(more) << "the last frame itself is still sound";
}

TEST(PitchVoiceEffect, ReplacesTheChannelsSamplesAndFinishesAOneShot) {
    Samples source{1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000};
    Mix_Chunk chunk{};
    chunk.abuf = static_cast<Uint8*>(static_cast<void*>(source.data()));
    // SDL_mixer counts `alen` in bytes: 8 samples make 16 bytes, or four stereo frames.
    chunk.alen = static_cast<Uint32>(source.size() * sizeof(std::int16_t));

    PitchVoice voice;
    voice.start(chunk, 2, false, 1.0f);
    voice.setPitch(2.0f);
    Samples stream(4, 7);  // two stereo frames of whatever the channel mixed
    PitchVoice::process(0, stream.data(), static_cast<int>(stream.size() * 2), &voice);
    EXPECT_EQ(stream, (Samples{1000, -1000, 3000, -3000}));
    // Frames 0 and 2 filled this buffer, so the one-shot counts as finished only once the next
    // buffer finds nothing left.
    EXPECT_FALSE(voice.finished());

    PitchVoice::process(0, stream.data(), static_cast<int>(stream.size() * 2), &voice);
    EXPECT_EQ(stream, (Samples{0, 0, 0, 0}));
    EXPECT_TRUE(voice.finished());

    // The output below steps through frames 0 and 1, so start() must reset both the position and
    // the pitch of 2 set earlier.
    voice.start(chunk, 2, true, 1.0f);
    EXPECT_FALSE(voice.finished()) << "a new start is a new sound";
    PitchVoice::process(0, stream.data(), static_cast<int>(stream.size() * 2), &voice);
    EXPECT_EQ(stream, (Samples{1000, -1000, 2000, -2000}));
}

}  // namespace
