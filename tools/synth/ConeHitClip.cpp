/*
 * Synthesises three knocks of falling strength, each made of four decaying resonances and a noise
 * burst. The resonances go straight into the clip, while the noise gathers in its own buffer so
 * that it can be filtered alone before the two are mixed.
 */
#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeConeHit() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.32;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // A hollow plastic knock, then the cone bouncing twice as it goes over.
    struct Knock {
        double at;
        double gain;
    };
    Noise noise(0xC0DEu);
    std::vector<float> clatter(clip.samples.size());
    for (const Knock k : {Knock{0.0, 1.0}, Knock{0.085, 0.45}, Knock{0.15, 0.25}}) {
        addMode(clip.samples, 520.0, 0.045, k.gain, k.at, kRate);
        addMode(clip.samples, 1240.0, 0.03, 0.6 * k.gain, k.at, kRate);
        addMode(clip.samples, 1960.0, 0.02, 0.35 * k.gain, k.at, kRate);
        addMode(clip.samples, 2900.0, 0.012, 0.2 * k.gain, k.at, kRate);
        // One generator serves all three bursts, so each gets different noise and their order
        // affects the output.
        addNoiseBurst(clatter, noise, k.at, 0.006, 0.8 * k.gain, kRate);
    }
    lowpass(clatter, 3500.0, kRate);
    highpass(clatter, 600.0, kRate);
    mixInto(clip.samples, clatter);
    highpass(clip.samples, 200.0, kRate);
    lowpass(clip.samples, 5000.0, kRate);
    finishOneShot(clip.samples, 0.001, 0.05, -3.0, kRate);
    return clip;
}

}  // namespace synth
