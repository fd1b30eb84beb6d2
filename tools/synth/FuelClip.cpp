/*
 * Adds three short rising tones and a chime into one buffer, then finishes it as a one-shot. The
 * sweeps are generated sample by sample because their pitch moves; the steady chime notes use
 * addMode.
 */
#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeFuel() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.55;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};
    // A pickup: three quick glugs of liquid (tones sweeping up, as a bubble's pitch does),
    // then a bright two-note chime, E6 to B6.
    for (int glug = 0; glug < 3; ++glug) {
        const double start = 0.05 * glug;
        const double from = 420.0 + 140.0 * glug;
        double phase = 0.0;
        const auto first = static_cast<std::size_t>(start * kRate);
        for (std::size_t i = 0; first + i < clip.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // By 60 ms the envelope is down to about 2 percent. Glugs start 50 ms apart, so
            // neighbours overlap by 10 ms.
            if (t > 0.06) {
                break;
            }
            const double envelope = smoothRamp(t, 0.003) * std::exp(-t / 0.015);
            clip.samples[first + i] +=
                static_cast<float>(0.6 * envelope * std::sin(kTwoPi * phase));
            // Accumulating phase keeps the sine continuous as its frequency rises. The first glug
            // climbs from 420 Hz to about 571 Hz at 60 ms.
            phase += from * (1.0 + 6.0 * t) / kRate;
        }
    }
    // Each chime note has a quieter partner an octave below: 88 with 76, then 95 with 83.
    addMode(clip.samples, noteHz(88), 0.12, 0.5, 0.15, kRate);
    addMode(clip.samples, noteHz(76), 0.1, 0.2, 0.15, kRate);
    addMode(clip.samples, noteHz(95), 0.16, 0.55, 0.25, kRate);
    addMode(clip.samples, noteHz(83), 0.12, 0.2, 0.25, kRate);
    finishOneShot(clip.samples, 0.001, 0.08, -5.0, kRate);
    return clip;
}

}  // namespace synth
