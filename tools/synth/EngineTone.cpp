/*
 * Builds a table of harmonic amplitudes and phases, then sums it as sines at a given position in
 * the cycle, so callers set the pitch by how fast they advance cycles.
 */
#include "EngineTone.h"

#include <cmath>

#include "Dsp.h"

namespace synth {

EngineTone engineTone(double fundamentalHz) {
    EngineTone tone;
    Noise noise(0xE461u);
    for (int k = 1; k <= kEngineHarmonics; ++k) {
        const double hz = fundamentalHz * k;
        const double firing = (k % 2 == 0) ? 1.0 : 0.45;
        const double rollOff = 1.0 / std::sqrt(1.0 + (hz / 400.0) * (hz / 400.0));
        // For k = 16 at 25 Hz: hz is 400, rollOff 0.71, amplitude about 0.13.
        tone.amplitude[k - 1] = firing * rollOff / std::pow(k, 0.6);
        tone.phase[k - 1] = kTwoPi * (0.5 + 0.5 * noise.next());
    }
    return tone;
}

double engineSample(const EngineTone& tone, double cycles) {
    double sum = 0.0;
    for (int k = 1; k <= kEngineHarmonics; ++k) {
        sum += tone.amplitude[k - 1] * std::sin(kTwoPi * k * cycles + tone.phase[k - 1]);
    }
    return sum;
}

}  // namespace synth
