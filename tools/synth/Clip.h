#pragma once
// A mono clip as the synthesiser builds it: float samples in [-1, 1] at one sample rate.

#include <cstddef>
#include <vector>

namespace synth {

struct Clip {
    int rate = 44100;
    std::vector<float> samples;

    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

}  // namespace synth
