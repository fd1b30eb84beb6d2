/*
 * Pairs each output file name with the function that builds that clip, then makes the clips one at
 * a time, writes them to disk and reports length, size and peak. The table is built on first use,
 * and its order is also the order of writing and of the returned list.
 */
#include "ClipSet.h"

#include <cmath>

#include "Clips.h"
#include "Dsp.h"
#include "Wav.h"

namespace synth {

const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> recipes{
        {"click.wav", makeClick, false},        {"music.wav", makeMusic, true},
        {"engine.wav", makeEngine, true},       {"start.wav", makeStart, false},
        {"thud.wav", makeThud, false},          {"cone.wav", makeConeHit, false},
        {"barrier.wav", makeBarrierHit, false}, {"carhit.wav", makeCarHit, false},
        {"beep.wav", makeBeep, false},          {"music2.wav", makeMusicTwo, true},
        {"squeal.wav", makeSqueal, true},       {"win.wav", makeWin, false},
        {"lose.wav", makeLose, false},          {"fuel.wav", makeFuel, false},
    };
    return recipes;
}

std::vector<WrittenClip> writeClips(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<WrittenClip> written;
    for (const ClipRecipe& recipe : clipRecipes()) {
        const Clip clip = recipe.make();
        const std::filesystem::path path = folder / recipe.file;
        writeWav(path, clip);
        const float peak = peakOf(clip.samples);
        // The size is read back from disk, so this must follow writeWav. A peak of 0.5 reports
        // about -6 dB; silence has no finite level and gets minus infinity.
        written.push_back({path, clip.seconds(), std::filesystem::file_size(path),
                           peak > 0.0f ? 20.0 * std::log10(peak) : -INFINITY});
    }
    return written;
}

}  // namespace synth
