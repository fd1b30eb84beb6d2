// The synthesiser's clips, checked on what it writes into a scratch folder: each file must
// read back (through SDL's WAV loader) as 16-bit mono of the expected rate and length, peak
// below -1 dBFS with no DC offset, start and end one-shots in silence and loop the loops
// without a seam. The hit sounds must carry most of their energy where laptop speakers play.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "ClipSet.h"
#include "Clips.h"
#include "Wav.h"

namespace {

namespace fs = std::filesystem;

// Renders the clip set once into a scratch folder, then decodes the files from disk and measures
// them as doubles. The fixture shares the folder and the list of written clips between its tests,
// which only read them. The expectation table drives both the check of the file list and the
// checks of each file, so a new clip needs a row there. The last two tests need no folder: they
// encode recipes and a hand-made clip in memory and compare bytes or samples.
struct Decoded {
    SDL_AudioSpec format{};
    std::vector<double> samples;  // in [-1, 1)
};

// Reads a WAV file the way the game does, through SDL.
bool decode(const fs::path& path, Decoded& out) {
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.string().c_str(), &out.format, &buffer, &bytes) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return false;
    }
    // The loader reports bytes, two to a sample. The data is read as 16-bit whatever the format
    // says, so callers check the format themselves.
    std::vector<std::int16_t> pcm(bytes / sizeof(std::int16_t));
    std::memcpy(pcm.data(), buffer, pcm.size() * sizeof(std::int16_t));
    // The buffer is SDL's allocation and must go back through SDL_FreeWAV; the samples are copied
    // out first.
    SDL_FreeWAV(buffer);
    out.samples.clear();
    for (std::int16_t s : pcm) {
        out.samples.push_back(s / 32768.0);
    }
    return true;
}

// Sorts its own copy and truncates the index: with 501 values, 0.999 gives 499.5, so index 499,
// the second largest. The list must not be empty, or size() - 1 wraps.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

class SynthClips : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("kerbside-synth-test-" + std::to_string(::getpid())));
        written_ = new std::vector<synth::WrittenClip>(synth::writeClips(*folder_));
    }
    static void TearDownTestSuite() {
        // The error_code form keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(*folder_, ignored);
        delete written_;
        delete folder_;
    }
    static fs::path* folder_;
    static std::vector<synth::WrittenClip>* written_;
};

fs::path* SynthClips::folder_ = nullptr;
std::vector<synth::WrittenClip>* SynthClips::written_ = nullptr;

struct Expected {
    const char* file;
    int rate;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

const Expected kExpected[] = {
    {"click.wav", 44100, 0.04, 0.09, false}, {"music.wav", 22050, 60.0, 150.0, true},
    {"engine.wav", 44100, 0.9, 1.1, true},   {"start.wav", 44100, 0.6, 1.0, false},
    {"thud.wav", 44100, 0.15, 0.5, false},   {"cone.wav", 44100, 0.2, 0.5, false},
    {"barrier.wav", 44100, 0.3, 0.6, false}, {"carhit.wav", 44100, 0.4, 0.8, false},
    {"beep.wav", 44100, 0.05, 0.15, false},  {"music2.wav", 22050, 60.0, 150.0, true},
    {"squeal.wav", 44100, 0.9, 1.1, true},   {"win.wav", 44100, 1.0, 2.5, false},
    {"lose.wav", 44100, 1.0, 2.5, false},    {"fuel.wav", 44100, 0.3, 0.8, false},
};

const char* const kMusicTracks[] = {"music.wav", "music2.wav"};

// Share of a clip's energy between lowHz and highHz, from its spectrum (zero-padded to a
// power of two, radix-2 FFT).
double bandEnergyShare(const std::vector<double>& samples, int rate, double lowHz, double highHz) {
    std::size_t n = 1;
    while (n < samples.size()) {
        n *= 2;
    }
    std::vector<std::complex<double>> x(n);
    std::copy(samples.begin(), samples.end(), x.begin());
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length *= 2) {
        const std::complex<double> step =
            std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + length / 2] * w;
                x[i + k] = u + v;
                x[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
    double band = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const double hz = static_cast<double>(k) * rate / static_cast<double>(n);
        const double energy = std::norm(x[k]);
        total += energy;
        if (hz >= lowHz && hz <= highHz) {
            band += energy;
        }
    }
    return total > 0.0 ? band / total : 0.0;
}

TEST_F(SynthClips, WritesEveryClipTheGameUses) {
    std::vector<std::string> files;
    for (const synth::WrittenClip& clip : *written_) {
        files.push_back(clip.path.filename().string());
        EXPECT_EQ(clip.path.parent_path(), *folder_);
        EXPECT_EQ(clip.bytes, fs::file_size(clip.path));
    }
    std::vector<std::string> expected;
    for (const Expected& e : kExpected) {
        expected.emplace_back(e.file);
    }
    EXPECT_EQ(files, expected);
}

TEST_F(SynthClips, EachIsSixteenBitMonoOfTheExpectedLengthAndLevel) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.file);
        Decoded clip;
        // A failed decode must end the test here, since the mean below divides by the sample
        // count.
        ASSERT_TRUE(decode(*folder_ / e.file, clip));
        EXPECT_EQ(clip.format.freq, e.rate);
        EXPECT_EQ(clip.format.format, AUDIO_S16LSB);
        EXPECT_EQ(clip.format.channels, 1);
        const double seconds = static_cast<double>(clip.samples.size()) / e.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);

        double peak = 0.0;
        for (double s : clip.samples) {
            peak = std::max(peak, std::abs(s));
        }
        // -1 dB is a peak of about 0.891 and -20 dB is 0.1. A silent clip gives minus infinity,
        // which passes this line and fails the next.
        EXPECT_LT(20.0 * std::log10(peak), -1.0) << "headroom below full scale";
        EXPECT_GT(20.0 * std::log10(peak), -20.0) << "loud enough to hear";
        const double mean = std::accumulate(clip.samples.begin(), clip.samples.end(), 0.0) /
                            static_cast<double>(clip.samples.size());
        EXPECT_LT(std::abs(mean), 1e-3) << "no DC offset";
    }
}

// Two tracks of 16-bit mono at 22.05 kHz: over four minutes together and under 8 MB.
TEST_F(SynthClips, MusicRunsMinutesAndStaysSmall) {
    std::uintmax_t bytes = 0;
    double seconds = 0.0;
    for (const char* track : kMusicTracks) {
        bytes += fs::file_size(*folder_ / track);
        seconds += static_cast<double>(fs::file_size(*folder_ / track) - 44) / (2.0 * 22050.0);
    }
    EXPECT_GE(seconds, 150.0);
    EXPECT_LT(bytes, 8'000'000u);
}

TEST_F(SynthClips, OneShotsStartAndEndInSilence) {
    for (const Expected& e : kExpected) {
        if (e.loops) {
            continue;
        }
        SCOPED_TRACE(e.file);
        Decoded clip;
        ASSERT_TRUE(decode(*folder_ / e.file, clip));
        // 1e-3 is just under 33 steps of a 16-bit sample.
        EXPECT_LT(std::abs(clip.samples.front()), 1e-3);
        EXPECT_LT(std::abs(clip.samples.back()), 1e-3);
    }
}

// Played back to back, the last samples must run into the first as smoothly as any two
// neighbours inside the clip: the step and the bend (second difference) across the seam are
// compared with the clip's own, where a click would stand far out.
TEST_F(SynthClips, LoopsHaveNoSeam) {
    for (const Expected& e : kExpected) {
        if (!e.loops) {
            continue;
        }
        SCOPED_TRACE(e.file);
        Decoded clip;
        ASSERT_TRUE(decode(*folder_ / e.file, clip));
        const std::vector<double>& x = clip.samples;
        const std::size_t n = x.size();
        ASSERT_GT(n, 3u);
        std::vector<double> steps;
        std::vector<double> bends;
        for (std::size_t i = 0; i + 2 < n; ++i) {
            steps.push_back(std::abs(x[i + 1] - x[i]));
            bends.push_back(std::abs(x[i + 2] - 2.0 * x[i + 1] + x[i]));
        }
        // A high percentile, not the maximum, so that a lone click inside the clip cannot raise
        // the limit the seam is held to.
        const double typicalStep = percentile(steps, 0.999);
        const double typicalBend = percentile(bends, 0.999);
        EXPECT_LE(std::abs(x[0] - x[n - 1]), typicalStep);
        // Two bends straddle the seam, one centred on the last sample and one on the first.
        EXPECT_LE(std::abs(x[0] - 2.0 * x[n - 1] + x[n - 2]), typicalBend);
        EXPECT_LE(std::abs(x[1] - 2.0 * x[0] + x[n - 1]), typicalBend);
    }
}

// The music plays its tracks in turn, each repeating or running into the next: every join
// (a track into itself, and either into the other) must be as smooth as the inside.
TEST_F(SynthClips, MusicTracksJoinEachOtherWithoutASeam) {
    std::vector<Decoded> tracks(std::size(kMusicTracks));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        ASSERT_TRUE(decode(*folder_ / kMusicTracks[i], tracks[i]));
    }
    for (const Decoded& from : tracks) {
        for (const Decoded& to : tracks) {
            const std::vector<double>& a = from.samples;
            const std::vector<double>& b = to.samples;
            double largestStep = 0.0;
            for (const std::vector<double>* x : {&a, &b}) {
                for (std::size_t i = 0; i + 1 < x->size(); ++i) {
                    largestStep = std::max(largestStep, std::abs((*x)[i + 1] - (*x)[i]));
                }
            }
            EXPECT_LE(std::abs(b.front() - a.back()), largestStep);
            // Around the join the two sides carry on as one: the last step into it and the
            // first out of it differ by no more than steps inside do.
            EXPECT_LE(std::abs((b[0] - a[a.size() - 1]) - (a[a.size() - 1] - a[a.size() - 2])),
                      0.5 * largestStep);
        }
    }
}

TEST(SynthBandShare, MeasuresWhereAToneSits) {
    constexpr int kRate = 8000;
    std::vector<double> tone(kRate);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / kRate);
    }
    EXPECT_GT(bandEnergyShare(tone, kRate, 200.0, 4000.0), 0.99);
    EXPECT_LT(bandEnergyShare(tone, kRate, 2000.0, 4000.0), 0.01);
}

// Laptop speakers play little below 200 Hz: a hit and the parking beep must be heard there.
TEST_F(SynthClips, HitsAndTheBeepCarryMostOfTheirEnergyBetween200HzAnd4kHz) {
    for (const char* file : {"cone.wav", "barrier.wav", "carhit.wav", "beep.wav"}) {
        SCOPED_TRACE(file);
        Decoded clip;
        ASSERT_TRUE(decode(*folder_ / file, clip));
        const double share = bandEnergyShare(clip.samples, clip.format.freq, 200.0, 4000.0);
        std::printf("%-12s %.3f s, %.1f %% of its energy between 200 Hz and 4 kHz\n", file,
                    static_cast<double>(clip.samples.size()) / clip.format.freq, 100.0 * share);
        EXPECT_GT(share, 0.8);
    }
    Decoded thud;
    ASSERT_TRUE(decode(*folder_ / "thud.wav", thud));
    EXPECT_LT(bandEnergyShare(thud.samples, thud.format.freq, 200.0, 4000.0), 0.5)
        << "the measure tells a low clip from a bright one";
}

// The engine loop is no low buzz: it carries energy in every octave from 100 Hz to 3.2 kHz
// and most of it between 200 Hz and 4 kHz.
TEST_F(SynthClips, EngineCarriesEnergyFrom100HzTo4kHz) {
    Decoded engine;
    ASSERT_TRUE(decode(*folder_ / "engine.wav", engine));
    const int rate = engine.format.freq;
    EXPECT_GT(bandEnergyShare(engine.samples, rate, 100.0, 4000.0), 0.9);
    EXPECT_GT(bandEnergyShare(engine.samples, rate, 200.0, 4000.0), 0.7);
    EXPECT_GT(bandEnergyShare(engine.samples, rate, 500.0, 4000.0), 0.3);
    for (double low = 100.0; low < 3200.0; low *= 2.0) {
        SCOPED_TRACE(low);
        EXPECT_GT(bandEnergyShare(engine.samples, rate, low, 2.0 * low), 0.03);
    }
}

// Every new clip sounds where laptop speakers play; the table printed is the one in the
// clips' README.
TEST_F(SynthClips, NewClipsCarryMostOfTheirEnergyBetween200HzAnd4kHz) {
    for (const char* file : {"engine.wav", "squeal.wav", "win.wav", "lose.wav", "fuel.wav",
                             "music.wav", "music2.wav"}) {
        SCOPED_TRACE(file);
        Decoded clip;
        ASSERT_TRUE(decode(*folder_ / file, clip));
        const double share = bandEnergyShare(clip.samples, clip.format.freq, 200.0, 4000.0);
        std::printf("%-12s %.3f s, %.1f %% of its energy between 200 Hz and 4 kHz\n", file,
                    static_cast<double>(clip.samples.size()) / clip.format.freq, 100.0 * share);
        EXPECT_GT(share, 0.6);
    }
}

TEST(SynthRecipes, AreDeterministic) {
    for (const synth::ClipRecipe& recipe : synth::clipRecipes()) {
        SCOPED_TRACE(recipe.file);
        // Two separate renders are compared, so state carried from one make() to the next, such as
        // a running random generator, would show.
        EXPECT_EQ(synth::encodeWav(recipe.make()), synth::encodeWav(recipe.make()));
    }
}

TEST(SynthWav, RoundsAndClampsSamplesToSixteenBits) {
    const synth::Clip clip{8000, {0.0f, 0.5f, -0.5f, 1.5f, -1.5f}};
    const std::vector<std::uint8_t> bytes = synth::encodeWav(clip);
    ASSERT_EQ(bytes.size(), 44u + 2u * clip.samples.size());
    std::vector<std::int16_t> pcm(clip.samples.size());
    std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * sizeof(std::int16_t));
    // Clamping is symmetric: -1.5 ends at -32767, not at -32768.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767}));
}

}  // namespace
