/*
 * Builds each note from eight harmonics of one running phase and adds it to what the buffer
 * already holds, so overlapping calls form chords; nothing here limits the sum.
 */
#include "Stingers.h"

#include <cmath>

#include "Dsp.h"

namespace synth {

void addBrassNote(std::vector<float>& samples, double hz, double start, double held, double gain,
                  double vibratoCents, int rate) {
    constexpr double kRelease = 0.12;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>((held + kRelease) * rate);
    double phase = 0.0;
    // A note running past the buffer's end is cut off, not wrapped; start must not be negative.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double vibrato =
            std::pow(2.0, vibratoCents / 1200.0 * std::sin(kTwoPi * 5.5 * t) * smoothRamp(t, 0.2));
        // Brightness rises over the attack: the upper harmonics come in a little late.
        const double bright = 0.35 + 0.65 * smoothRamp(t, 0.06);
        double tone = 0.0;
        for (int k = 1; k <= 8; ++k) {
            // At bright 0.35 the second harmonic weighs 0.35 / 2 = 0.175, against 0.5 at full
            // brightness.
            tone += std::pow(bright, k - 1) / k * std::sin(kTwoPi * k * phase);
        }
        const double envelope = smoothRamp(t, 0.015) * (1.0 - smoothRamp(t - held, kRelease));
        samples[first + i] += static_cast<float>(gain * envelope * tone);
        // Phase counts cycles and accumulates, so vibrato bends the pitch without jumps in the
        // wave.
        phase += hz * vibrato / rate;
    }
}

}  // namespace synth
