#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeThud() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.3;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // The body: a low sine whose pitch drops as the hit settles (90 Hz down to 50 Hz).
    std::vector<float> body(clip.samples.size());
    double phase = 0.0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 50.0 + 40.0 * std::exp(-t / 0.04);
        phase += kTwoPi * hz / kRate;
        const double knock = 0.25 * std::sin(2.3 * phase) * std::exp(-t / 0.025);
        body[i] = static_cast<float>((std::sin(phase) + knock) * std::exp(-t / 0.07));
    }

    // The impact: a muffled burst of noise, gone in a few tens of milliseconds.
    Noise noise(0x7417u);
    std::vector<float> impact(clip.samples.size());
    for (std::size_t i = 0; i < impact.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        impact[i] = static_cast<float>(noise.next() * std::exp(-t / 0.012));
    }
    lowpass(impact, 350.0, kRate);
    lowpass(impact, 350.0, kRate);

    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        clip.samples[i] = static_cast<float>(smoothRamp(t, 0.002) * (body[i] + 2.5 * impact[i]));
    }
    finishOneShot(clip.samples, 0.0, 0.05, -3.0, kRate);
    return clip;
}

}  // namespace synth
