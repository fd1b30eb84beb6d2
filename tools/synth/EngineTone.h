#pragma once
// The engine's harmonic recipe, shared by the idle hum and the start-up: the partials of a
// firing pulse, the even harmonics (the firing frequency's) strongest, shaped by the
// resonances of the exhaust and the intake so the tone carries up to a few kHz.

#include <array>

namespace synth {

inline constexpr int kEngineHarmonics = 80;

struct EngineTone {
    std::array<double, kEngineHarmonics> amplitude{};
    std::array<double, kEngineHarmonics> phase{};
};

/// Amplitudes and (seeded, fixed) phases of harmonics 1..kEngineHarmonics of a fundamental.
EngineTone engineTone(double fundamentalHz);

/// One sample of the tone at phase `cycles` (in fundamental cycles, not radians).
double engineSample(const EngineTone& tone, double cycles);

}  // namespace synth
