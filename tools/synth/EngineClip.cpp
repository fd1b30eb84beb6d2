#include <cmath>

#include "Clips.h"
#include "Dsp.h"
#include "EngineTone.h"

namespace synth {

Clip makeEngine() {
    constexpr int kRate = 44100;
    constexpr double kIdleHz = 25.0;
    // Exactly one second: every component below repeats a whole number of times in it.
    Clip clip{kRate, std::vector<float>(kRate)};
    const EngineTone tone = engineTone(kIdleHz);

    // Intake and exhaust hiss: white noise filtered around the loop (so it wraps cleanly),
    // pulsing with each firing.
    Noise white(0x415Eu);
    std::vector<float> hiss(clip.samples.size());
    for (float& s : hiss) {
        s = white.next();
    }
    lowpassLooped(hiss, 900.0, kRate);
    lowpassLooped(hiss, 900.0, kRate);

    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cycles = kIdleHz * t;
        // A slow 4 Hz unevenness: real idle is never perfectly steady.
        const double lumpy = 1.0 + 0.12 * std::sin(kTwoPi * 4.0 * t);
        const double pulse = 0.5 + 0.5 * std::cos(kTwoPi * 2.0 * cycles);
        clip.samples[i] = static_cast<float>(engineSample(tone, cycles) * lumpy +
                                             0.8 * hiss[i] * (0.3 + 0.7 * pulse * pulse));
    }
    removeMean(clip.samples);
    normalizePeak(clip.samples, -6.0);
    return clip;
}

}  // namespace synth
