/*
 * Renders each note through the voice and adds it into the loop, so overlapping notes sum.
 */
#include "Score.h"

#include <cmath>

#include "Dsp.h"

namespace synth {

void renderLooped(std::vector<float>& loop, int rate, const std::vector<Note>& notes,
                  const Voice& voice, double tail) {
    const std::size_t n = loop.size();
    if (n == 0) {
        return;
    }
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(std::llround(note.start * rate));
        const auto count = static_cast<std::size_t>((note.held + tail) * rate);
        const double hz = noteHz(note.midi);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            // In a 20 s loop, a note starting at 17.5 s and rendered for 3.3 s puts its last 0.8 s
            // at the start.
            loop[(first + i) % n] += static_cast<float>(note.level * voice(t, hz, note.held));
        }
    }
}

}  // namespace synth
