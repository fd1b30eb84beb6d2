#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeBarrierHit() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.45;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // A heavy panel struck hard: a few low-mid resonances over a short, dull crack. Nothing
    // below 200 Hz is needed for the weight; laptop speakers would drop it anyway.
    struct Mode {
        double hz;
        double decay;
        double gain;
    };
    for (const Mode m : {Mode{240.0, 0.12, 1.0}, Mode{390.0, 0.09, 0.8}, Mode{640.0, 0.07, 0.6},
                         Mode{1020.0, 0.05, 0.4}, Mode{1650.0, 0.03, 0.25}}) {
        addMode(clip.samples, m.hz, m.decay, m.gain, 0.0, kRate);
    }
    Noise noise(0xBA22u);
    std::vector<float> crack(clip.samples.size());
    addNoiseBurst(crack, noise, 0.0, 0.015, 1.6, kRate);
    lowpass(crack, 2500.0, kRate);
    highpass(crack, 300.0, kRate);
    mixInto(clip.samples, crack);
    highpass(clip.samples, 180.0, kRate);
    highpass(clip.samples, 180.0, kRate);
    finishOneShot(clip.samples, 0.001, 0.08, -3.0, kRate);
    return clip;
}

}  // namespace synth
