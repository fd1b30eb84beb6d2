#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeBeep() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.09;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // A parking sensor's chirp: a clean tone near 2 kHz with a soft octave below, where
    // small speakers are at their loudest and the ear is most sensitive.
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone =
            std::sin(2.0 * kPi * 2093.0 * t) + 0.35 * std::sin(2.0 * kPi * 1046.5 * t);
        // 4 ms rise and fall, so the chirp starts and ends without a click.
        const double envelope = smoothRamp(t, 0.004) * smoothRamp(kSeconds - t, 0.012);
        clip.samples[i] = static_cast<float>(tone * envelope);
    }
    finishOneShot(clip.samples, 0.0, 0.005, -8.0, kRate);
    return clip;
}

}  // namespace synth
