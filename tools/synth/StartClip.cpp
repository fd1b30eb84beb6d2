#include <cmath>

#include "Clips.h"
#include "Dsp.h"
#include "EngineTone.h"

namespace synth {

Clip makeStart() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.8;
    constexpr double kCatch = 0.42;  // the engine fires here
    constexpr double kIdleHz = 25.0;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};
    const std::size_t n = clip.samples.size();

    // The starter: a whining motor (rising a little as it spins up) loaded by each
    // compression, about nine a second, with some gear noise.
    Noise noise(0x57A7u);
    std::vector<float> gears(n);
    for (float& s : gears) {
        s = noise.next();
    }
    lowpass(gears, 1800.0, kRate);
    std::vector<float> starter(n);
    double motor = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        motor += (140.0 + 60.0 * t) / kRate;
        double whine = 0.0;
        for (int k = 1; k <= 8; ++k) {
            whine += std::sin(kTwoPi * k * motor) / k;
        }
        const double crank = 0.5 + 0.5 * std::sin(kTwoPi * 9.0 * t);
        const double load = 0.45 + 0.55 * crank * crank;
        const double gate = smoothRamp(t, 0.01) * (1.0 - smoothRamp(t - kCatch + 0.02, 0.06));
        starter[i] = static_cast<float>(gate * load * (0.5 * whine + 0.35 * gears[i]));
    }

    // The catch: a muffled bang, then the engine revving from 45 Hz down to idle.
    std::vector<float> bang(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate - kCatch;
        bang[i] = t < 0.0 ? 0.0f : static_cast<float>(noise.next() * std::exp(-t / 0.02));
    }
    lowpass(bang, 500.0, kRate);
    lowpass(bang, 500.0, kRate);
    const EngineTone tone = engineTone(kIdleHz);
    std::vector<float> engine(n);
    double cycles = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate - kCatch;
        if (t < 0.0) {
            continue;
        }
        cycles += (kIdleHz + 20.0 * std::exp(-t / 0.12)) / kRate;
        const double level = smoothRamp(t, 0.006) * (0.55 + 0.45 * std::exp(-t / 0.08));
        engine[i] = static_cast<float>(level * engineSample(tone, cycles));
    }

    for (std::size_t i = 0; i < n; ++i) {
        clip.samples[i] = 0.6f * starter[i] + 0.55f * engine[i] + 3.0f * bang[i];
    }
    finishOneShot(clip.samples, 0.0, 0.15, -4.0, kRate);
    return clip;
}

}  // namespace synth
