#pragma once
// The synthesiser's building blocks. Everything is deterministic: noise comes from a seeded
// generator, never from the clock, so the same build writes the same bytes.

#include <cstdint>
#include <vector>

namespace synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

/// Uniform white noise in [-1, 1] from a xorshift generator.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float next();

  private:
    std::uint32_t state_;
};

/// 0 at t <= 0 rising along half a cosine to 1 at t >= length: a ramp with no corner, so a
/// note's start makes no click.
double smoothRamp(double t, double length);

/// One-pole low-pass filter, run once from silence (for one-shot sounds).
void lowpass(std::vector<float>& samples, double cutoffHz, int rate);

/// One-pole high-pass filter (the input less its low-passed self), run once from silence.
void highpass(std::vector<float>& samples, double cutoffHz, int rate);

/// Adds a struck resonance: a sine of `hz` starting at `startSeconds` with peak `gain`, rising
/// over a fraction of a millisecond and dying away with time constant `decaySeconds`.
void addMode(std::vector<float>& samples, double hz, double decaySeconds, double gain,
             double startSeconds, int rate);

/// Adds a burst of `noise` struck at `startSeconds` with peak `gain`, dying away with time
/// constant `decaySeconds`.
void addNoiseBurst(std::vector<float>& samples, Noise& noise, double startSeconds,
                   double decaySeconds, double gain, int rate);

/// The same filter run around the buffer as a loop: it runs enough laps for the filter to
/// forget its start, so the output is continuous across the wrap and the loop stays seamless.
void lowpassLooped(std::vector<float>& samples, double cutoffHz, int rate);

/// Feedback echo of a looping buffer (delay in samples, feedback gain < 1), computed as a
/// steady state: tails that run past the end are heard at the start, as when the loop plays.
void echoLooped(std::vector<float>& samples, std::size_t delay, float feedback, float wet);

/// Subtracts the mean. For loops only: a constant shift keeps the seam continuous.
void removeMean(std::vector<float>& samples);

/// DC-blocking high-pass (a few Hz) for one-shot sounds; keeps a silent start silent.
void blockDc(std::vector<float>& samples, int rate);

/// Multiplies the first `seconds` by a smooth ramp up from exactly zero: a struck sound
/// starts without a click.
void fadeInHead(std::vector<float>& samples, double seconds, int rate);

/// Multiplies the last `seconds` by a smooth ramp down to exactly zero.
void fadeOutTail(std::vector<float>& samples, double seconds, int rate);

/// Scales so the largest absolute sample sits at peakDb dBFS (e.g. -6).
void normalizePeak(std::vector<float>& samples, double peakDb);

/// How every one-shot clip ends: DC blocked, a fade-in of `headSeconds` (none at 0), a fade
/// to exactly zero over `tailSeconds`, the peak at `peakDb`.
void finishOneShot(std::vector<float>& samples, double headSeconds, double tailSeconds,
                   double peakDb, int rate);

/// Adds `layer` times `gain` into `samples` (the same length).
void mixInto(std::vector<float>& samples, const std::vector<float>& layer, float gain = 1.0f);

/// Largest absolute sample.
float peakOf(const std::vector<float>& samples);

}  // namespace synth
