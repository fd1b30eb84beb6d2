#pragma once
// Loads clips from the content folder once, by file, and keeps them until destroyed. Short
// sounds load as chunks (decoded into memory), music as streams. A file that cannot be
// loaded is logged once, naming it, and remembered as missing so later requests stay quiet.

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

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
};

}  // namespace platform::audio
