#pragma once
// A brassy note for the level's stingers: harmonics that open up after the attack.

#include <vector>

namespace synth {

/// Adds a note of `hz` from `start` for `held` seconds (then a short release) at `gain`,
/// with a vibrato of `vibratoCents` at 5.5 Hz.
void addBrassNote(std::vector<float>& samples, double hz, double start, double held, double gain,
                  double vibratoCents, int rate);

}  // namespace synth
