#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeSqueal() {
    constexpr int kRate = 44100;
    // Exactly one second: the whistle's wobbles and the rubber's flutter repeat a whole
    // number of times in it, so the loop joins its start.
    Clip clip{kRate, std::vector<float>(kRate)};

    // The tread's scrub: noise band-passed around the loop to 900 Hz - 3.5 kHz.
    Noise white(0x5E41u);
    std::vector<float> scrub(clip.samples.size());
    for (float& s : scrub) {
        s = white.next();
    }
    lowpassLooped(scrub, 3500.0, kRate);
    std::vector<float> low = scrub;
    lowpassLooped(low, 900.0, kRate);
    for (std::size_t i = 0; i < scrub.size(); ++i) {
        scrub[i] -= low[i];
    }

    // The whistle of rubber sliding on asphalt: a tone near 1.25 kHz whose pitch wanders
    // as the contact patch sticks and slips. The wobbles integrate to whole cycles.
    double phase = 0.0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz =
            1250.0 + 45.0 * std::sin(kTwoPi * 7.0 * t) + 20.0 * std::sin(kTwoPi * 17.0 * t);
        const double flutter = 0.8 + 0.2 * std::sin(kTwoPi * 23.0 * t);
        const double whistle = std::sin(kTwoPi * phase) + 0.35 * std::sin(2.0 * kTwoPi * phase) +
                               0.12 * std::sin(3.0 * kTwoPi * phase);
        clip.samples[i] = static_cast<float>(flutter * whistle + 2.2 * scrub[i]);
        phase += hz / kRate;
    }
    removeMean(clip.samples);
    normalizePeak(clip.samples, -6.0);
    return clip;
}

}  // namespace synth
