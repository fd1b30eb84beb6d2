#pragma once
// Writes clips as 16-bit mono PCM WAV files (the plain 44-byte RIFF header every decoder reads).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Clip.h"

namespace synth {

/// The whole file: header then little-endian samples, each rounded and clamped to 16 bits.
std::vector<std::uint8_t> encodeWav(const Clip& clip);

/// Writes encodeWav(clip) to path; throws std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace synth
