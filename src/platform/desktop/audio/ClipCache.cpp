#include "ClipCache.h"

#include <utility>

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

}  // namespace platform::audio
