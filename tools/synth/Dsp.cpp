/*
 * Provides the generators, filters, fades and level tools that clip builders chain together,
 * mostly working in place on a float buffer. The filters keep their state in locals, so each call
 * starts afresh; a Noise object is what carries state from one call to the next. The plain filters
 * suit sounds that play once and end in finishOneShot, while the Looped versions settle around the
 * wrap of a repeating buffer.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace synth {

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The 32-bit state divided by 2^31 lies in 0 to 2, and the shift centres it; a state of 2^31
    // gives 0. Rounding to float can yield exactly 1.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

double smoothRamp(double t, double length) {
    if (t <= 0.0) {
        return 0.0;
    }
    // With a zero length, these two tests catch every t, so the division below is not reached.
    if (t >= length) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

namespace {

// The share of the gap to the input that the filter closes per sample, between 0 and 1 for a
// positive cutoff. For 3500 Hz at 44100 it is about 0.39.
double onePoleCoefficient(double cutoffHz, int rate) {
    return 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
}

}  // namespace

void lowpass(std::vector<float>& samples, double cutoffHz, int rate) {
    const double a = onePoleCoefficient(cutoffHz, rate);
    double y = 0.0;
    for (float& s : samples) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void highpass(std::vector<float>& samples, double cutoffHz, int rate) {
    const double a = onePoleCoefficient(cutoffHz, rate);
    double low = 0.0;
    for (float& s : samples) {
        low += a * (s - low);
        s = static_cast<float>(s - low);
    }
}

void addMode(std::vector<float>& samples, double hz, double decaySeconds, double gain,
             double startSeconds, int rate) {
    const auto first = static_cast<std::size_t>(std::max(0.0, startSeconds) * rate);
    for (std::size_t i = first; i < samples.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        const double envelope = smoothRamp(t, 0.0004) * std::exp(-t / decaySeconds);
        // The envelope is also near zero at the very start, so the time test keeps the attack from
        // ending the loop. A decay of 0.012 s reaches this floor after about 0.17 s.
        if (envelope < 1e-6 && t > 0.001) {
            break;
        }
        samples[i] += static_cast<float>(gain * envelope * std::sin(kTwoPi * hz * t));
    }
}

void addNoiseBurst(std::vector<float>& samples, Noise& noise, double startSeconds,
                   double decaySeconds, double gain, int rate) {
    const auto first = static_cast<std::size_t>(std::max(0.0, startSeconds) * rate);
    for (std::size_t i = first; i < samples.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        // Noise is drawn up to the end of the buffer, even once inaudible, so the start time and
        // buffer length decide where a shared generator stands for the next burst.
        samples[i] += static_cast<float>(gain * noise.next() * std::exp(-t / decaySeconds));
    }
}

void fadeInHead(std::vector<float>& samples, double seconds, int rate) {
    const auto n = std::min(samples.size(), static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] =
            static_cast<float>(samples[i] * smoothRamp(static_cast<double>(i) / rate, seconds));
    }
}

void lowpassLooped(std::vector<float>& samples, double cutoffHz, int rate) {
    const double a = onePoleCoefficient(cutoffHz, rate);
    // Each lap must read the unfiltered samples, so they are copied before being overwritten.
    const std::vector<float> input = samples;
    double y = 0.0;
    // Three laps: the state left from the first lap carries into the next, as in playback;
    // the decay of the start-up transient over a lap of any useful length is far below 16 bits.
    for (int lap = 0; lap < 3; ++lap) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            y += a * (input[i] - y);
            samples[i] = static_cast<float>(y);
        }
    }
}

void echoLooped(std::vector<float>& samples, std::size_t delay, float feedback, float wet) {
    const std::size_t n = samples.size();
    if (n == 0 || delay == 0) {
        return;
    }
    const std::vector<float> dry = samples;
    std::vector<float> line(n, 0.0f);
    // y[i] = dry[i] + feedback * y[i - delay], around the loop; laps until the tail is inaudible.
    const int laps = 2 + static_cast<int>(std::ceil(std::log(1e-6) / std::log(feedback) *
                                                    static_cast<double>(delay) / n));
    for (int lap = 0; lap < laps; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned index from wrapping below zero, and delay % n
            // admits delays longer than the loop. With n = 10, i = 2 and delay = 5 it reads index
            // 7.
            const std::size_t from = (i + n - delay % n) % n;
            line[i] = dry[i] + feedback * line[from];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Subtracting dry leaves just the echoes, so wet scales them while the original stays at
        // full level.
        samples[i] = dry[i] + wet * (line[i] - dry[i]);
    }
}

void removeMean(std::vector<float>& samples) {
    if (samples.empty()) {
        return;
    }
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    for (float& s : samples) {
        s = static_cast<float>(s - mean);
    }
}

void blockDc(std::vector<float>& samples, int rate) {
    // Just under 1, about 0.99943 at 44.1 kHz, so a constant offset dies away slowly while audible
    // frequencies pass almost unchanged.
    const double r = 1.0 - kTwoPi * 4.0 / rate;
    double x1 = 0.0;
    double y1 = 0.0;
    for (float& s : samples) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void fadeOutTail(std::vector<float>& samples, double seconds, int rate) {
    const auto len = std::min(samples.size(), static_cast<std::size_t>(seconds * rate));
    const std::size_t start = samples.size() - len;
    for (std::size_t i = 0; i < len; ++i) {
        // The last sample lands exactly on zero.
        const double remaining = static_cast<double>(len - 1 - i);
        samples[start + i] *= static_cast<float>(smoothRamp(remaining, static_cast<double>(len)));
    }
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

void normalizePeak(std::vector<float>& samples, double peakDb) {
    const float peak = peakOf(samples);
    // A silent buffer is left as it is, since no gain could raise it and the division would be by
    // zero.
    if (peak <= 0.0f) {
        return;
    }
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

void finishOneShot(std::vector<float>& samples, double headSeconds, double tailSeconds,
                   double peakDb, int rate) {
    // The order matters: the DC blocker has memory and could move faded ends off zero, and both it
    // and the fades can change the peak. Scaling comes last because it keeps zeros at zero.
    blockDc(samples, rate);
    if (headSeconds > 0.0) {
        fadeInHead(samples, headSeconds, rate);
    }
    fadeOutTail(samples, tailSeconds, rate);
    normalizePeak(samples, peakDb);
}

void mixInto(std::vector<float>& samples, const std::vector<float>& layer, float gain) {
    for (std::size_t i = 0; i < samples.size() && i < layer.size(); ++i) {
        samples[i] += gain * layer[i];
    }
}

}  // namespace synth
