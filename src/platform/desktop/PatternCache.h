#pragma once
// The procedural textures as SDL textures: each distinct pattern and colour pair is drawn
// once (Patterns.h) and kept for the renderer's lifetime. Keyed by content, not by the
// asset, so a material whose texture is swapped or recoloured at run time shows the new
// look at once.

#include <SDL.h>

#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/software/SoftRaster.h"

namespace platform::desktop {

class PatternCache {
  public:
    explicit PatternCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PatternCache();
    PatternCache(const PatternCache&) = delete;
    PatternCache& operator=(const PatternCache&) = delete;

    /// A pattern as the renderer's texture and as pixels for the software frame.
    struct Pattern {
        SDL_Texture* texture = nullptr;
        SoftImage image;
    };

    /// The pattern for a Texture asset, or null for a solid one (drawn with vertex colours
    /// alone) or when the texture could not be made.
    const Pattern* pattern(const Texture& texture);

  private:
    // What a Texture asset last looked like and the pattern it got: every frame asks for
    // the same few textures many times, and comparing their fields is far cheaper than
    // spelling out the content key. The fields are compared on every look-up, so a texture
    // changed at run time (or a new asset at a freed one's address) still gets its own.
    struct Seen {
        std::string pattern;
        Color primary;
        Color secondary;
        const Pattern* found = nullptr;
    };
    const Pattern* lookUp(const Texture& texture);

    SDL_Renderer* renderer_;
    std::map<std::string, Pattern> patterns_;
    std::unordered_map<const Texture*, Seen> seen_;
};

}  // namespace platform::desktop
