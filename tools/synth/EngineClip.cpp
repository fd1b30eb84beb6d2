#include <cmath>

#include "Clips.h"
#include "Dsp.h"
#include "EngineTone.h"

namespace synth {

Clip makeEngine() {
    constexpr int kRate = 44100;
    constexpr double kFiringHz = 50.0;
    // Exactly one second: every component below repeats a whole number of times in it.
    Clip clip{kRate, std::vector<float>(kRate)};
    const EngineTone tone = engineTone(kFiringHz);

    // Exhaust rasp: white noise band-passed around the loop (so it wraps cleanly) to
    // 500 Hz - 3.5 kHz, pulsing with each firing.
    Noise white(0x415Eu);
    std::vector<float> hiss(clip.samples.size());
    for (float& s : hiss) {
        s = white.next();
    }
    lowpassLooped(hiss, 3500.0, kRate);
    std::vector<float> low = hiss;
    lowpassLooped(low, 500.0, kRate);
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        hiss[i] -= low[i];
    }

    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cycles = kFiringHz * t;
        // A slow 5 Hz unevenness: a real engine is never perfectly steady.
        const double lumpy = 1.0 + 0.1 * std::sin(kTwoPi * 5.0 * t);
        const double pulse = 0.5 + 0.5 * std::cos(kTwoPi * cycles);
        clip.samples[i] = static_cast<float>(engineSample(tone, cycles) * lumpy +
                                             1.6 * hiss[i] * (0.25 + 0.75 * pulse * pulse));
    }
    removeMean(clip.samples);
    normalizePeak(clip.samples, -6.0);
    return clip;
}

}  // namespace synth
