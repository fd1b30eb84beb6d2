#include <array>
#include <cmath>

#include "Clips.h"
#include "Dsp.h"
#include "Score.h"

namespace synth {
namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 60.0 / 96.0;
constexpr int kBars = 8;
constexpr double kBar = 4.0 * kBeat;

struct Chord {
    int bass;
    std::array<int, 3> pad;
};

// C - Am - F - G - C - Em - F - G, voiced close together so the pad moves smoothly.
constexpr std::array<Chord, kBars> kChords{{
    {36, {60, 64, 67}},
    {33, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {36, {60, 64, 67}},
    {40, {59, 64, 67}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
}};

struct MelodyNote {
    int bar;
    double beat;
    double beats;
    int midi;
};

// A light tune on the chord tones; the last bar leads back into the first.
constexpr std::array<MelodyNote, 37> kMelody{{
    {0, 0.0, 1.0, 76}, {0, 1.0, 0.5, 79}, {0, 1.5, 0.5, 81}, {0, 2.0, 1.0, 79}, {0, 3.0, 1.0, 76},
    {1, 0.0, 1.5, 72}, {1, 1.5, 0.5, 74}, {1, 2.0, 1.5, 76}, {2, 0.0, 1.0, 81}, {2, 1.0, 1.0, 84},
    {2, 2.0, 0.5, 81}, {2, 2.5, 0.5, 79}, {2, 3.0, 1.0, 77}, {3, 0.0, 1.5, 74}, {3, 1.5, 0.5, 79},
    {3, 2.0, 1.5, 74}, {4, 0.0, 0.5, 76}, {4, 0.5, 0.5, 79}, {4, 1.0, 1.0, 84}, {4, 2.0, 0.5, 83},
    {4, 2.5, 0.5, 79}, {4, 3.0, 1.0, 76}, {5, 0.0, 1.5, 79}, {5, 1.5, 0.5, 76}, {5, 2.0, 1.0, 71},
    {5, 3.0, 1.0, 76}, {6, 0.0, 1.0, 77}, {6, 1.0, 1.0, 81}, {6, 2.0, 1.0, 84}, {6, 3.0, 1.0, 81},
    {7, 0.0, 1.5, 79}, {7, 1.5, 0.5, 77}, {7, 2.0, 1.0, 74}, {7, 3.0, 0.5, 71}, {7, 3.5, 0.5, 74},
    {3, 3.5, 0.5, 71}, {1, 3.5, 0.5, 74},
}};

// Release: a smooth fall to silence over `release` seconds after the note is let go.
double released(double t, double held, double release) {
    return 1.0 - smoothRamp(t - held, release);
}

// A soft pad: two slightly detuned sines per note with a slow swell.
double pad(double t, double hz, double held) {
    const double detune = std::pow(2.0, 4.0 / 1200.0);
    const double tone = std::sin(kTwoPi * hz * t / detune) + std::sin(kTwoPi * hz * t * detune) +
                        0.15 * std::sin(kTwoPi * 2.0 * hz * t);
    return tone * smoothRamp(t, 0.35) * released(t, held, 0.8);
}

// A round plucked bass: a sine with a little second and third harmonic that dies away.
double bass(double t, double hz, double held) {
    const double tone = std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2.0 * hz * t) +
                        0.08 * std::sin(kTwoPi * 3.0 * hz * t);
    return tone * smoothRamp(t, 0.01) * std::exp(-t / 0.5) * released(t, held, 0.08);
}

// A bell-like electric piano: the upper partials fade faster than the fundamental.
double bell(double t, double hz, double held) {
    const double tone = std::sin(kTwoPi * hz * t) +
                        0.25 * std::sin(kTwoPi * 2.0 * hz * t) * std::exp(-t / 0.25) +
                        0.06 * std::sin(kTwoPi * 3.0 * hz * t) * std::exp(-t / 0.12);
    return tone * smoothRamp(t, 0.008) * std::exp(-t / 0.6) * released(t, held, 0.15);
}

std::vector<float> padPart(std::size_t n) {
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int midi : kChords[static_cast<std::size_t>(bar)].pad) {
            notes.push_back({bar * kBar, kBar, static_cast<double>(midi), 1.0});
        }
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, pad, 0.8);
    lowpassLooped(part, 1800.0, kRate);
    return part;
}

std::vector<float> bassPart(std::size_t n) {
    // Root, a fifth on the "and" of two, root again, and the octave leading on.
    std::vector<Note> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        const double root = kChords[static_cast<std::size_t>(bar)].bass;
        const double t0 = bar * kBar;
        notes.push_back({t0, 1.4 * kBeat, root, 1.0});
        notes.push_back({t0 + 1.5 * kBeat, 0.45 * kBeat, root + 7.0, 0.7});
        notes.push_back({t0 + 2.0 * kBeat, 1.4 * kBeat, root, 0.9});
        notes.push_back({t0 + 3.5 * kBeat, 0.45 * kBeat, root + 12.0, 0.6});
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, bass, 0.08);
    return part;
}

std::vector<float> melodyPart(std::size_t n) {
    std::vector<Note> notes;
    for (const MelodyNote& m : kMelody) {
        notes.push_back({m.bar * kBar + m.beat * kBeat, 0.9 * m.beats * kBeat,
                         static_cast<double>(m.midi), 1.0});
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, bell, 0.15);
    // A dotted-eighth echo gives the tune a little space.
    echoLooped(part, static_cast<std::size_t>(0.75 * kBeat * kRate), 0.3f, 0.35f);
    return part;
}

}  // namespace

Clip makeMusic() {
    const auto n = static_cast<std::size_t>(std::llround(kBars * kBar * kRate));
    Clip clip{kRate, std::vector<float>(n)};
    const std::vector<float> pads = padPart(n);
    const std::vector<float> low = bassPart(n);
    const std::vector<float> tune = melodyPart(n);
    for (std::size_t i = 0; i < n; ++i) {
        clip.samples[i] = 0.16f * pads[i] + 0.34f * low[i] + 0.38f * tune[i];
    }
    removeMean(clip.samples);
    normalizePeak(clip.samples, -6.0);
    return clip;
}

}  // namespace synth
