/*
 * Builds a tone as a sum of sine harmonics: engineTone works out their strengths and phases once,
 * and engineSample sums them for each output sample. Strength depends on a harmonic's actual
 * frequency, so changing the fundamental changes the balance between harmonics.
 */
#include "EngineTone.h"

#include <cmath>

#include "Dsp.h"

namespace synth {
namespace {

// Resonances of the exhaust and intake: the bark and rasp of an engine, fixed in frequency.
double resonance(double hz) {
    struct Peak {
        double hz;
        double width;
        double gain;
    };
    double sum = 0.12;
    for (const Peak p : {Peak{380.0, 140.0, 1.0}, Peak{900.0, 260.0, 0.8},
                         Peak{1700.0, 450.0, 0.55}, Peak{2900.0, 700.0, 0.35}}) {
        const double x = (hz - p.hz) / p.width;
        // Each peak adds its full gain at its centre and half of it one width away, so the 380 Hz
        // peak adds 0.5 at 520 Hz.
        sum += p.gain / (1.0 + x * x);
    }
    return hz > 4200.0 ? sum * 4200.0 / hz : sum;
}

}  // namespace

EngineTone engineTone(double fundamentalHz) {
    EngineTone tone;
    Noise noise(0xE461u);
    for (int k = 1; k <= kEngineHarmonics; ++k) {
        const double hz = fundamentalHz * k;
        const double firing = (k % 2 == 0) ? 1.0 : 0.45;
        tone.amplitude[k - 1] = firing * resonance(hz) / std::pow(k, 0.25);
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
