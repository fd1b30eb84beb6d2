#pragma once
// The clips the game ships, by file name, and writing them all into one folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Clip.h"

namespace synth {

struct ClipRecipe {
    std::string file;  // e.g. "click.wav"
    Clip (*make)();
    bool loops;  // built to repeat seamlessly
};

/// Every clip: click, music, engine, start, thud, the three hits (cone, barrier, car),
/// the beep, the second music track, the tyre squeal, the win and lose stingers and fuel.
const std::vector<ClipRecipe>& clipRecipes();

struct WrittenClip {
    std::filesystem::path path;
    double seconds = 0.0;
    std::uintmax_t bytes = 0;
    double peakDb = 0.0;
};

/// Builds every clip and writes it into `folder` (created if missing). Throws
/// std::runtime_error when a file cannot be written.
std::vector<WrittenClip> writeClips(const std::filesystem::path& folder);

}  // namespace synth
