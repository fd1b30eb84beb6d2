#pragma once
// Several WAV files of one format joined end to end into one in-memory WAV, so a playlist
// plays as one stream: SDL_mixer has one music stream, and starting the next file when one
// ends would leave a gap.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

/// The files' PCM back to back under one header. Empty, with `error` set, when a file does
/// not load or differs in rate, sample format or channels from the first.
std::vector<std::uint8_t> joinWavs(const std::vector<std::string>& paths, std::string& error);

}  // namespace platform::audio
