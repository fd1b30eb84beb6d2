/*
 * Turns a texture's pattern name and two colours into an SDL texture and a matching ARGB image,
 * through two caches. pattern() first tries the entry for the asset's address; on a mismatch
 * lookUp() goes by a text key and draws the pixels only when that key is new. Nothing erases
 * entries of patterns_ while the cache lives, so the pointers handed out and kept in seen_ stay
 * valid.
 */
#include "PatternCache.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Patterns.h"
#include "platform/core/Log.h"

namespace platform::desktop {

// Must run before the renderer is destroyed, since SDL_DestroyRenderer frees its textures too.
PatternCache::~PatternCache() {
    for (auto& [key, p] : patterns_) {
        if (p.texture != nullptr) {
            SDL_DestroyTexture(p.texture);
        }
    }
}

namespace {

bool sameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

const PatternCache::Pattern* PatternCache::pattern(const Texture& t) {
    if (t.pattern == "solid") {
        return nullptr;
    }
    Seen& seen = seen_[&t];
    // A null `found` means a new entry or a failed texture; both go on to lookUp, which answers a
    // known failure from patterns_.
    if (seen.found == nullptr || seen.pattern != t.pattern || !sameColor(seen.primary, t.primary) ||
        !sameColor(seen.secondary, t.secondary)) {
        seen = {t.pattern, t.primary, t.secondary, lookUp(t)};
    }
    return seen.found;
}

const PatternCache::Pattern* PatternCache::lookUp(const Texture& t) {
    char colours[128];
    std::snprintf(colours, sizeof colours, "|%.4f,%.4f,%.4f,%.4f|%.4f,%.4f,%.4f,%.4f",
                  static_cast<double>(t.primary.r), static_cast<double>(t.primary.g),
                  static_cast<double>(t.primary.b), static_cast<double>(t.primary.a),
                  static_cast<double>(t.secondary.r), static_cast<double>(t.secondary.g),
                  static_cast<double>(t.secondary.b), static_cast<double>(t.secondary.a));
    // Four decimals set how finely colours are told apart: 0.50001 and 0.50002 both print as
    // 0.5000 and share one texture.
    const std::string key = t.pattern + colours;
    if (auto it = patterns_.find(key); it != patterns_.end()) {
        return it->second.texture != nullptr ? &it->second : nullptr;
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
    // Stored even when the texture is null, so a failure is neither retried nor logged again for
    // this key.
    Pattern& p = patterns_[key];
    p.texture = texture;
    if (texture == nullptr) {
        return nullptr;
    }
    // Repacks R, G, B, A bytes as 0xAARRGGBB: 255, 128, 0, 255 becomes 0xFFFF8000.
    std::vector<std::uint32_t> argb(pixels.size() / 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* px = &pixels[i * 4];
        argb[i] = static_cast<std::uint32_t>(px[3]) << 24 |
                  static_cast<std::uint32_t>(px[0]) << 16 | static_cast<std::uint32_t>(px[1]) << 8 |
                  px[2];
    }
    p.image = SoftImage(kPatternSize, kPatternSize, std::move(argb));
    return &p;
}

}  // namespace platform::desktop
