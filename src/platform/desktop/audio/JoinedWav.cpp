/*
 * Decodes each file with SDL, appends its samples to one buffer, then writes a 44-byte WAV header
 * and the samples after it. The first file sets the format the others must match; a failure drops
 * what was gathered and returns an empty result with the reason in error.
 */
#include "JoinedWav.h"

#include <SDL.h>

namespace platform::audio {
namespace {

// Writes the lowest byte first, as WAV requires, whatever the machine's byte order: 44100 in 4
// bytes becomes 44 AC 00 00 in hex.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> joinWavs(const std::vector<std::string>& paths, std::string& error) {
    SDL_AudioSpec first{};
    std::vector<std::uint8_t> pcm;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(paths[i].c_str(), &spec, &buffer, &bytes) == nullptr) {
            error = "cannot load '" + paths[i] + "': " + SDL_GetError();
            return {};
        }
        // The samples are copied out so SDL's buffer can be freed at once, before the format check
        // can return.
        pcm.insert(pcm.end(), buffer, buffer + bytes);
        SDL_FreeWAV(buffer);
        if (i == 0) {
            first = spec;
        } else if (spec.freq != first.freq || spec.format != first.format ||
                   spec.channels != first.channels) {
            error = "'" + paths[i] + "' differs in format from '" + paths[0] + "'";
            return {};
        }
    }
    if (paths.empty()) {
        error = "no files to join";
        return {};
    }
    // SDL loads only integer PCM here; its bit depth is the format's low byte.
    const std::uint32_t bits = SDL_AUDIO_BITSIZE(first.format);
    // Bytes per sample frame: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 Hz a byte rate of
    // 176400.
    const std::uint32_t blockAlign = first.channels * bits / 8;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + pcm.size());
    putTag(wav, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 1000 bytes of
    // samples give 1036.
    put(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
    putTag(wav, "WAVE");
    putTag(wav, "fmt ");
    put(wav, 16, 4);
    put(wav, 1, 2);  // integer PCM
    put(wav, first.channels, 2);
    put(wav, static_cast<std::uint32_t>(first.freq), 4);
    put(wav, static_cast<std::uint32_t>(first.freq) * blockAlign, 4);
    put(wav, blockAlign, 2);
    put(wav, bits, 2);
    putTag(wav, "data");
    put(wav, static_cast<std::uint32_t>(pcm.size()), 4);
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    return wav;
}

}  // namespace platform::audio
