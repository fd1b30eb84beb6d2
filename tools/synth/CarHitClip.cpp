#include <cmath>

#include "Clips.h"
#include "Dsp.h"

namespace synth {

Clip makeCarHit() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.6;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};

    // Sheet metal: a crunch of short grains as the panel folds, then the panel ringing at
    // its inharmonic modes, over a brief body knock.
    Noise noise(0xCA25u);
    std::vector<float> crunch(clip.samples.size());
    struct Grain {
        double at;
        double decay;
        double gain;
    };
    for (const Grain g : {Grain{0.0, 0.012, 1.0}, Grain{0.013, 0.008, 0.7}, Grain{0.028, 0.01, 0.6},
                          Grain{0.046, 0.008, 0.45}, Grain{0.072, 0.012, 0.3}}) {
        addNoiseBurst(crunch, noise, g.at, g.decay, g.gain, kRate);
    }
    lowpass(crunch, 4000.0, kRate);
    highpass(crunch, 700.0, kRate);
    highpass(crunch, 700.0, kRate);

    struct Mode {
        double hz;
        double decay;
        double gain;
    };
    for (const Mode m :
         {Mode{430.0, 0.16, 0.5}, Mode{1130.0, 0.22, 0.35}, Mode{1790.0, 0.18, 0.3},
          Mode{2630.0, 0.14, 0.2}, Mode{3410.0, 0.1, 0.12}, Mode{250.0, 0.05, 0.5}}) {
        addMode(clip.samples, m.hz, m.decay, m.gain, 0.0, kRate);
    }
    mixInto(clip.samples, crunch, 1.4);
    highpass(clip.samples, 200.0, kRate);
    finishOneShot(clip.samples, 0.001, 0.1, -3.0, kRate);
    return clip;
}

}  // namespace synth
