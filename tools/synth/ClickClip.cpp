#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeClick() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.06;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // A plucked string (Karplus-Strong): a burst of soft noise circulating in a delay line
    // whose averaging filter takes the edge off every lap. Tuned near 1.3 kHz.
    constexpr std::size_t kPeriod = kRate / 1300;
    Noise noise(0xC11Cu);
    std::vector<float> line(kPeriod);
    for (float& s : line) {
        s = noise.next();
    }
    lowpass(line, 3000.0, kRate);
    std::size_t at = 0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const std::size_t next = (at + 1) % kPeriod;
        const float out = line[at];
        line[at] = 0.497f * (line[at] + line[next]);
        at = next;

        // A 1.5 ms rise instead of a hard edge, then a fast exponential decay.
        const double t = static_cast<double>(i) / kRate;
        const double envelope = smoothRamp(t, 0.0015) * std::exp(-t / 0.011);
        clip.samples[i] = static_cast<float>(out * envelope);
    }
    lowpass(clip.samples, 4500.0, kRate);
    finishOneShot(clip.samples, 0.0, 0.01, -9.0, kRate);
    return clip;
}

}  // namespace synth
