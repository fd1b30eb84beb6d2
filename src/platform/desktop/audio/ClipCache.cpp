/*
 * Hands out SDL_mixer chunks and music by clip, loading on the first request and answering later
 * ones from maps keyed by file name. A failed load is stored as null, so it is neither retried nor
 * logged again. The cache owns what it returns: callers get plain pointers that last as long as it
 * does.
 */
#include "ClipCache.h"

#include <utility>

#include "JoinedWav.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace platform::audio {

ClipCache::ClipCache(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

ClipCache::~ClipCache() = default;

std::string ClipCache::pathOf(const AudioClip& clip) const {
    return (contentDir_ / clip.file).string();
}

void ClipCache::reportFailure(const AudioClip& clip, const char* why) const {
    if (clip.file.empty()) {
        log::error("sound: clip '" + clip.name() + "' names no file");
        return;
    }
    log::error("sound: cannot load '" + clip.file + "' (clip '" + clip.name() + "'): " + why);
}

Mix_Chunk* ClipCache::chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it == chunks_.end()) {
        // An empty name skips the load, since its path would be the content folder itself. Clips
        // that name the same file share one chunk.
        Mix_Chunk* loaded = clip.file.empty() ? nullptr : Mix_LoadWAV(pathOf(clip).c_str());
        if (loaded == nullptr) {
            reportFailure(clip, Mix_GetError());
        }
        it = chunks_.emplace(clip.file, loaded).first;
    }
    return it->second.get();
}

Mix_Music* ClipCache::music(const AudioClip& clip) {
    auto it = music_.find(clip.file);
    if (it == music_.end()) {
        Mix_Music* loaded = clip.file.empty() ? nullptr : Mix_LoadMUS(pathOf(clip).c_str());
        if (loaded == nullptr) {
            reportFailure(clip, Mix_GetError());
        }
        it = music_.emplace(clip.file, loaded).first;
    }
    return it->second.get();
}

Mix_Music* ClipCache::playlist(const std::vector<const AudioClip*>& clips) {
    std::string key;
    std::vector<std::string> paths;
    for (const AudioClip* clip : clips) {
        // Files a.wav and b.wav give the key "a.wav+b.wav", so order matters: the reverse list is
        // joined and kept separately.
        key += (key.empty() ? "" : "+") + clip->file;
        paths.push_back(pathOf(*clip));
    }
    auto it = music_.find(key);
    if (it == music_.end()) {
        std::string error;
        std::vector<std::uint8_t> bytes = joinWavs(paths, error);
        Mix_Music* loaded = nullptr;
        if (bytes.empty()) {
            log::error("sound: cannot join the playlist '" + key + "': " + error);
        } else {
            // The bytes move into the map before the stream opens, because SDL_RWFromConstMem does
            // not copy them. Map entries stay put as others are added, so the pointer holds.
            std::vector<std::uint8_t>& kept = joined_[key] = std::move(bytes);
            // The final 1 hands the SDL_RWops to SDL_mixer to close; the bytes themselves stay
            // with joined_.
            loaded =
                Mix_LoadMUS_RW(SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size())), 1);
            if (loaded == nullptr) {
                log::error("sound: cannot play the playlist '" + key + "': " + Mix_GetError());
            }
        }
        it = music_.emplace(key, loaded).first;
    }
    return it->second.get();
}

}  // namespace platform::audio
