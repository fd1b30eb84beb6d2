#pragma once
// Renders notes into a looping buffer: a note that rings past the end is heard at the start,
// exactly as when the loop plays back to back, so the loop point has no seam.

#include <functional>
#include <vector>

namespace synth {

/// A voice: the sample of a note `t` seconds after it starts, for a note held `held` seconds.
/// It must fall silent by held + its release.
using Voice = std::function<double(double t, double hz, double held)>;

struct Note {
    double start = 0.0;  // seconds
    double held = 0.0;   // seconds
    double midi = 60.0;
    double level = 1.0;
};

/// Adds each note, rendered for held + tail seconds, into `loop` (wrapping around its end).
void renderLooped(std::vector<float>& loop, int rate, const std::vector<Note>& notes,
                  const Voice& voice, double tail);

}  // namespace synth
