#pragma once
// Text through SDL_ttf in DejaVu Sans and DejaVu Sans Bold, found with fontconfig.
//
// A text is fitted to its rect: wrapped at spaces (and at line breaks) onto as many
// lines as the rect's height holds, and shrunk step by step, down to 60% of its size,
// until every line fits the rect's width, so labels are never cut off at small window
// sizes. Lines are centred vertically and aligned left, centre or right.
//
// Rendered lines are cached as textures (white, tinted by the vertex colour) and dropped
// when they have not been drawn for a few seconds. When a font cannot be found, one error
// names it and texts of that weight are not drawn; the game carries on.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "GpuBatch.h"
#include "platform/core/Math.h"
#include "platform/core/UiLayout.h"
#include "platform/software/SoftRaster.h"

namespace platform::desktop {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float pixelSize = 28.0f;
    bool bold = false;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
};

TextAlign parseAlign(const std::string& align);

class TextRenderer {
  public:
    static constexpr const char* kFamily = "DejaVu Sans";

    /// Finds the family's regular and bold faces (the game's own by default).
    explicit TextRenderer(SDL_Renderer* renderer, const std::string& family = kFamily);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Whether the weight's font was found.
    bool available(bool bold) const { return fonts_[bold ? 1 : 0] != nullptr; }

    void draw(GpuBatch& batch, const std::string& text, const ui::PixelRect& rect,
              const TextStyle& style);
    /// Whether the text fits the rect as draw() fits it: wrapped onto the lines the rect
    /// holds, every line within its width, at a size no smaller than the floor (60%).
    /// False without the font.
    bool fits(const std::string& text, const ui::PixelRect& rect, const TextStyle& style);
    /// Where draw() puts the text's lines: the box around them as fitted and aligned in
    /// the rect (empty without the font).
    ui::PixelRect inkRect(const std::string& text, const ui::PixelRect& rect,
                          const TextStyle& style);
    /// Width in pixels of one line of text at a size (0 without the font).
    float measure(const std::string& text, float pixelSize, bool bold);

    /// Drops what has not been drawn for a while; call once per frame.
    void endFrame();

  private:
    struct Fitted {
        std::vector<std::string> lines;
        int pixelSize = 0;
        int lineSkip = 0;
        bool fits = false;
        std::uint64_t lastUsed = 0;
    };
    struct Line {
        SDL_Texture* texture = nullptr;
        SoftImage image;  // the same pixels, for the software frame
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(bool bold, int pixelSize);
    const Fitted& fit(const std::string& text, const ui::PixelRect& rect, const TextStyle& style);
    std::vector<std::string> wrap(const std::string& text, TTF_Font* font, int width, bool& fits);
    Line* line(const std::string& text, bool bold, int pixelSize);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int fontSizes_[2] = {0, 0};
    std::uint64_t frame_ = 0;
    std::map<std::tuple<std::string, bool, int>, Line> lines_;
    std::map<std::tuple<std::string, bool, int, int, int>, Fitted> fitted_;
};

}  // namespace platform::desktop
