#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Clips.h"
#include "Dsp.h"
#include "Score.h"

namespace synth {
namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 60.0 / 96.0;
constexpr int kBars = 8;  // one pass of a tune's progression
constexpr int kTrackBars = 32;
constexpr double kBar = 4.0 * kBeat;

struct Chord {
    int bass;
    std::array<int, 3> pad;
};

// C - Am - F - G - C - Em - F - G, voiced close together so the pad moves smoothly.
constexpr std::array<Chord, kBars> kMajorChords{{
    {36, {60, 64, 67}},
    {33, {57, 60, 64}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
    {36, {60, 64, 67}},
    {40, {59, 64, 67}},
    {41, {57, 60, 65}},
    {43, {59, 62, 67}},
}};

// Am - F - C - G - Dm - Am - F - G: the second tune, in the relative minor. Its last two
// bars are the first tune's, so either tune runs seamlessly into either.
constexpr std::array<Chord, kBars> kMinorChords{{
    {33, {57, 60, 64}},
    {41, {57, 60, 65}},
    {36, {55, 60, 64}},
    {43, {59, 62, 67}},
    {38, {57, 62, 65}},
    {33, {57, 60, 64}},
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

struct Beat {
    double at;
    double beats;
};

// Rhythms a generated bar of melody may take.
const std::array<std::vector<Beat>, 4> kRhythms{{
    {{0.0, 1.0}, {1.0, 0.5}, {1.5, 0.5}, {2.0, 1.0}, {3.0, 1.0}},
    {{0.0, 1.5}, {1.5, 0.5}, {2.0, 1.5}, {3.5, 0.5}},
    {{0.0, 0.5}, {0.5, 0.5}, {1.0, 1.0}, {2.0, 0.5}, {2.5, 0.5}, {3.0, 1.0}},
    {{0.0, 2.0}, {2.0, 1.0}, {3.0, 1.0}},
}};

// One track: a chord per bar and the melody over it.
struct Track {
    std::vector<Chord> chords;
    std::vector<Note> melody;
    bool arpeggio = false;  // eighth-note chord tones under the tune, but for the last two bars
};

void addWrittenMelody(std::vector<Note>& notes, int firstBar, int fromBar, int toBar) {
    for (const MelodyNote& m : kMelody) {
        if (m.bar >= fromBar && m.bar < toBar) {
            notes.push_back({(firstBar + m.bar) * kBar + m.beat * kBeat, 0.9 * m.beats * kBeat,
                             static_cast<double>(m.midi), 1.0});
        }
    }
}

// A tune that walks between the chord tones near the last note, one rhythm per bar.
void addGeneratedMelody(std::vector<Note>& notes, const std::vector<Chord>& chords, int fromBar,
                        int toBar, std::uint32_t seed) {
    Noise choice(seed);
    int current = 76;
    for (int bar = fromBar; bar < toBar; ++bar) {
        const auto& pad = chords[static_cast<std::size_t>(bar)].pad;
        std::vector<int> tones;
        for (int octave : {12, 24}) {
            for (int midi : pad) {
                if (midi + octave >= 69 && midi + octave <= 86) {
                    tones.push_back(midi + octave);
                }
            }
        }
        const auto pick = [&](float r) {
            return static_cast<std::size_t>((r * 0.5f + 0.5f) * 0.999f * 4.0f);
        };
        const std::vector<Beat>& rhythm = kRhythms[pick(choice.next())];
        for (const Beat& b : rhythm) {
            std::vector<int> near;
            for (int t : tones) {
                if (t != current && std::abs(t - current) <= 5) {
                    near.push_back(t);
                }
            }
            if (near.empty()) {
                near = tones;
            }
            const auto index = static_cast<std::size_t>((choice.next() * 0.5f + 0.5f) * 0.999f *
                                                        static_cast<float>(near.size()));
            current = near[index];
            notes.push_back({bar * kBar + b.at * kBeat, 0.9 * b.beats * kBeat,
                             static_cast<double>(current), 1.0});
        }
    }
}

std::vector<float> padPart(const Track& track, std::size_t n) {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < track.chords.size(); ++bar) {
        for (int midi : track.chords[bar].pad) {
            notes.push_back(
                {static_cast<double>(bar) * kBar, kBar, static_cast<double>(midi), 1.0});
        }
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, pad, 0.8);
    lowpassLooped(part, 1800.0, kRate);
    return part;
}

std::vector<float> bassPart(const Track& track, std::size_t n) {
    // Root, a fifth on the "and" of two, root again, and the octave leading on.
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < track.chords.size(); ++bar) {
        const double root = track.chords[bar].bass;
        const double t0 = static_cast<double>(bar) * kBar;
        notes.push_back({t0, 1.4 * kBeat, root, 1.0});
        notes.push_back({t0 + 1.5 * kBeat, 0.45 * kBeat, root + 7.0, 0.7});
        notes.push_back({t0 + 2.0 * kBeat, 1.4 * kBeat, root, 0.9});
        notes.push_back({t0 + 3.5 * kBeat, 0.45 * kBeat, root + 12.0, 0.6});
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, bass, 0.08);
    return part;
}

std::vector<float> melodyPart(const Track& track, std::size_t n) {
    std::vector<Note> notes = track.melody;
    if (track.arpeggio) {
        for (std::size_t bar = 0; bar + 2 < track.chords.size(); ++bar) {
            const auto& pad = track.chords[bar].pad;
            for (int eighth = 0; eighth < 8; ++eighth) {
                const int step = eighth % 4 == 3 ? 1 : eighth % 4;
                notes.push_back({static_cast<double>(bar) * kBar + eighth * 0.5 * kBeat,
                                 0.4 * kBeat,
                                 static_cast<double>(pad[static_cast<std::size_t>(step)]), 0.3});
            }
        }
    }
    std::vector<float> part(n, 0.0f);
    renderLooped(part, kRate, notes, bell, 0.15);
    // A dotted-eighth echo gives the tune a little space.
    echoLooped(part, static_cast<std::size_t>(0.75 * kBeat * kRate), 0.3f, 0.35f);
    return part;
}

std::vector<float> render(const Track& track) {
    const auto n = static_cast<std::size_t>(std::llround(kTrackBars * kBar * kRate));
    const std::vector<float> pads = padPart(track, n);
    const std::vector<float> low = bassPart(track, n);
    const std::vector<float> tune = melodyPart(track, n);
    std::vector<float> mix(n);
    for (std::size_t i = 0; i < n; ++i) {
        mix[i] = 0.16f * pads[i] + 0.34f * low[i] + 0.38f * tune[i];
    }
    removeMean(mix);
    return mix;
}

// The first tune: a pass of pad and bass alone, the written melody, a pass of variations,
// the written melody again.
Track firstTrack() {
    Track track;
    for (int pass = 0; pass < kTrackBars / kBars; ++pass) {
        track.chords.insert(track.chords.end(), kMajorChords.begin(), kMajorChords.end());
    }
    addWrittenMelody(track.melody, 8, 0, kBars);
    addGeneratedMelody(track.melody, track.chords, 16, 24, 0x3A11u);
    addWrittenMelody(track.melody, 24, 0, kBars);
    return track;
}

// The second tune: generated melody over the minor progression with an arpeggio, ending on
// the first tune's last two bars.
Track secondTrack() {
    Track track;
    for (int pass = 0; pass < kTrackBars / kBars; ++pass) {
        track.chords.insert(track.chords.end(), kMinorChords.begin(), kMinorChords.end());
    }
    addGeneratedMelody(track.melody, track.chords, 0, kTrackBars - 2, 0xB2E7u);
    addWrittenMelody(track.melody, kTrackBars - kBars, kBars - 2, kBars);
    track.arpeggio = true;
    return track;
}

// Both tracks, scaled by one gain so the join from either into the other keeps its level.
const std::array<std::vector<float>, 2>& tracks() {
    static const std::array<std::vector<float>, 2> rendered = [] {
        std::array<std::vector<float>, 2> t{render(firstTrack()), render(secondTrack())};
        const float peak = std::max(peakOf(t[0]), peakOf(t[1]));
        const auto gain = static_cast<float>(std::pow(10.0, -6.0 / 20.0) / peak);
        for (auto& track : t) {
            for (float& s : track) {
                s *= gain;
            }
        }
        return t;
    }();
    return rendered;
}

}  // namespace

Clip makeMusic() {
    return Clip{kRate, tracks()[0]};
}

Clip makeMusicTwo() {
    return Clip{kRate, tracks()[1]};
}

}  // namespace synth
