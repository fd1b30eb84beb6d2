#include "Clips.h"
#include "Dsp.h"
#include "Stingers.h"

namespace synth {

Clip makeWin() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 1.6;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};
    // A short fanfare: G4 C5 E5 climbing quickly to a held C major chord topped by G5,
    // with a bell sparkle on the arrival.
    struct Part {
        double midi;
        double start;
        double held;
        double gain;
    };
    for (const Part p :
         {Part{67, 0.0, 0.12, 0.8}, Part{72, 0.12, 0.12, 0.8}, Part{76, 0.24, 0.12, 0.8},
          Part{79, 0.36, 1.0, 0.9}, Part{76, 0.36, 1.0, 0.55}, Part{72, 0.36, 1.0, 0.55},
          Part{60, 0.36, 1.0, 0.4}}) {
        addBrassNote(clip.samples, noteHz(p.midi), p.start, p.held, p.gain, 12.0, kRate);
    }
    for (const double hz : {noteHz(91), noteHz(96)}) {
        addMode(clip.samples, hz, 0.35, 0.12, 0.36, kRate);
    }
    finishOneShot(clip.samples, 0.0, 0.05, -4.0, kRate);
    return clip;
}

}  // namespace synth
