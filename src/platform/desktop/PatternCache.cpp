#include "PatternCache.h"

#include <cstdio>

#include "Patterns.h"
#include "platform/Log.h"

namespace platform::desktop {

PatternCache::~PatternCache() {
    for (auto& [key, texture] : textures_) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
}

SDL_Texture* PatternCache::texture(const Texture& t) {
    if (t.pattern == "solid") {
        return nullptr;
    }
    char colours[128];
    std::snprintf(colours, sizeof colours, "|%.4f,%.4f,%.4f,%.4f|%.4f,%.4f,%.4f,%.4f",
                  static_cast<double>(t.primary.r), static_cast<double>(t.primary.g),
                  static_cast<double>(t.primary.b), static_cast<double>(t.primary.a),
                  static_cast<double>(t.secondary.r), static_cast<double>(t.secondary.g),
                  static_cast<double>(t.secondary.b), static_cast<double>(t.secondary.a));
    const std::string key = t.pattern + colours;
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    if (!knownPattern(t.pattern)) {
        log::warning("texture '" + t.name() + "' has the unknown pattern '" + t.pattern +
                     "'; it is drawn as solid");
    }
    const auto pixels = patternPixels(t.pattern, t.primary, t.secondary);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, kPatternSize, kPatternSize);
    if (texture == nullptr ||
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kPatternSize * 4) != 0) {
        log::error("texture '" + t.name() + "' could not be made: " + SDL_GetError());
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    textures_[key] = texture;
    return texture;
}

}  // namespace platform::desktop
