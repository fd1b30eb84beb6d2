#include "Clips.h"
#include "Dsp.h"
#include "Stingers.h"

namespace synth {

Clip makeLose() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 1.9;
    Clip clip{kRate, std::vector<float>(static_cast<std::size_t>(kSeconds * kRate))};
    // The sad trombone: G4, F#4, F4, then a long E4 that sags with a wide vibrato.
    struct Part {
        double midi;
        double start;
        double held;
        double vibrato;
    };
    for (const Part p : {Part{67, 0.0, 0.26, 8.0}, Part{66, 0.3, 0.26, 8.0},
                         Part{65, 0.6, 0.26, 8.0}, Part{64, 0.9, 0.8, 30.0}}) {
        addBrassNote(clip.samples, noteHz(p.midi), p.start, p.held, 0.8, p.vibrato, kRate);
        // Doubled an octave down, softly, for weight.
        addBrassNote(clip.samples, noteHz(p.midi - 12.0), p.start, p.held, 0.3, p.vibrato, kRate);
    }
    lowpass(clip.samples, 3000.0, kRate);
    finishOneShot(clip.samples, 0.0, 0.05, -4.0, kRate);
    return clip;
}

}  // namespace synth
