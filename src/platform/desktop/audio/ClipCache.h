#pragma once
// Loads clips from the content folder once, by file, and keeps them until destroyed. Short
// sounds load as chunks (decoded into memory), music as streams. A file that cannot be
// loaded is logged once, naming it, and remembered as missing so later requests stay quiet.

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioClip;
}

namespace platform::audio {

class ClipCache {
  public:
    explicit ClipCache(std::filesystem::path contentDir);
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    /// The clip as a chunk, or null when its file is missing or unreadable.
    Mix_Chunk* chunk(const AudioClip& clip);
    /// The clip as music, or null when its file is missing or unreadable.
    Mix_Music* music(const AudioClip& clip);
    /// The clips joined end to end as one music stream (all of one format), or null when
    /// one is missing or they differ. Kept under their files joined by "+".
    Mix_Music* playlist(const std::vector<const AudioClip*>& clips);

  private:
    struct FreeChunk {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct FreeMusic {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    std::string pathOf(const AudioClip& clip) const;
    void reportFailure(const AudioClip& clip, const char* why) const;

    std::filesystem::path contentDir_;
    // Null entries are files that failed to load.
    std::map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, FreeMusic>> music_;
    // The joined files' bytes, which their music streams read from while they live.
    std::map<std::string, std::vector<std::uint8_t>> joined_;
};

}  // namespace platform::audio
