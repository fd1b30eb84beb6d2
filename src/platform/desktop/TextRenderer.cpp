/*
 * Lays out, caches and draws text through SDL_ttf, with one font per weight whose size is switched
 * as needed. A draw asks fit() for the line breaks and pixel size, then line() for a white texture
 * of each line, and sends tinted quads to the batch. fits() and inkRect() go through the same
 * fit(), so their answers follow the layout that is drawn. Both caches stamp their entries with
 * the frame counter, which endFrame() advances before dropping stale ones.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FontLocator.h"
#include "platform/core/Log.h"

namespace platform::desktop {
namespace {

// Frames a cached line or layout survives without being drawn.
constexpr std::uint64_t kKeepFrames = 180;
// Fonts are opened at this size and resized per draw (TTF_SetFontSize).
constexpr int kOpenSize = 28;

}  // namespace

// Matching is exact and case-sensitive; an empty or unknown name falls back to centring.
TextAlign parseAlign(const std::string& align) {
    if (align == "left") {
        return TextAlign::Left;
    }
    if (align == "right") {
        return TextAlign::Right;
    }
    return TextAlign::Center;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::string& family)
    : renderer_(renderer) {
    if (TTF_Init() != 0) {
        log::error(std::string("the text engine could not start (") + TTF_GetError() +
                   "); texts are not drawn");
        return;
    }
    ttfStarted_ = true;
    // The loop value is also the index into fonts_ and fontSizes_, 0 for regular and 1 for bold,
    // as in font(). A failure in one weight is logged and leaves the other usable.
    for (int bold = 0; bold < 2; ++bold) {
        const std::string name = bold != 0 ? family + " Bold" : family;
        const auto file = locateFont(family, bold != 0);
        if (!file) {
            log::error("the font '" + name + "' was not found through fontconfig" +
                       (family == kFamily ? " (it comes with the fonts-dejavu-core package)" : "") +
                       "; texts in that weight are not drawn");
            continue;
        }
        fonts_[bold] = TTF_OpenFont(file->c_str(), kOpenSize);
        if (fonts_[bold] == nullptr) {
            log::error("the font '" + name + "' could not be opened: " + TTF_GetError() +
                       "; texts in that weight are not drawn");
            continue;
        }
        fontSizes_[bold] = kOpenSize;
        TTF_SetFontHinting(fonts_[bold], TTF_HINTING_LIGHT);
    }
}

// Textures are destroyed here, so the renderer that made them must still exist. Fonts are closed
// before TTF_Quit(), which runs only if TTF_Init() succeeded, to keep the library's start and stop
// calls paired.
TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : lines_) {
        SDL_DestroyTexture(cached.texture);
    }
    for (TTF_Font* f : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

// The size is state of the shared font object, so a returned pointer holds the requested size only
// until the next call for the same weight with another size. fontSizes_ remembers the current one
// to skip needless resizing. The result is null for a weight that failed to open.
TTF_Font* TextRenderer::font(bool bold, int pixelSize) {
    const int i = bold ? 1 : 0;
    if (fonts_[i] != nullptr && fontSizes_[i] != pixelSize) {
        TTF_SetFontSize(fonts_[i], pixelSize);
        fontSizes_[i] = pixelSize;
    }
    return fonts_[i];
}

bool TextRenderer::fits(const std::string& text, const ui::PixelRect& rect,
                        const TextStyle& style) {
    if (!available(style.bold) || rect.width <= 0.0f) {
        return false;
    }
    // Empty text fits once the weight is available and the rect has some width; it is not laid out
    // at all.
    return text.empty() || fit(text, rect, style).fits;
}

ui::PixelRect TextRenderer::inkRect(const std::string& text, const ui::PixelRect& rect,
                                    const TextStyle& style) {
    if (text.empty() || !available(style.bold) || rect.width <= 0.0f) {
        return {};
    }
    const Fitted& fitted = fit(text, rect, style);
    // A cached layout does not touch the font, which may still be at another text's size, so it
    // has to be set again before measuring.
    TTF_Font* f = font(style.bold, fitted.pixelSize);
    int widest = 0;
    for (const std::string& l : fitted.lines) {
        int w = 0;
        int h = 0;
        if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
    }
    const float width = static_cast<float>(widest);
    const float block =
        static_cast<float>(fitted.lineSkip) * static_cast<float>(fitted.lines.size());
    float x = rect.x;
    if (style.align == TextAlign::Center) {
        x = rect.centerX() - width * 0.5f;
    } else if (style.align == TextAlign::Right) {
        x = rect.x + rect.width - width;
    }
    // The same centring and rounding as draw(), applied to the widest line: ink 80 wide, centred
    // in a rect from x 100 to 300, starts at 200 - 40 = 160.
    return {std::round(x), std::round(rect.centerY() - block * 0.5f), width, block};
}

// Width of the text as a single unwrapped line, uncached; 0 when it is empty, the font is missing
// or measuring fails.
float TextRenderer::measure(const std::string& text, float pixelSize, bool bold) {
    TTF_Font* f = font(bold, std::max(1, static_cast<int>(std::lround(pixelSize))));
    int w = 0;
    int h = 0;
    if (f == nullptr || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w);
}

// Greedy wrapping: newlines split paragraphs, and words are added to a line until the next would
// pass the width. The font must already be at the size being tried. A word is not split, so one
// wider than the rect clears the fits flag instead.
std::vector<std::string> TextRenderer::wrap(const std::string& text, TTF_Font* f, int width,
                                            bool& fits) {
    fits = true;
    std::vector<std::string> out;
    auto widthOf = [f](const std::string& s) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    };
    std::size_t start = 0;
    // The <= lets an empty text, or one ending in a newline, still produce a last empty line,
    // which counts towards the block's height.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string paragraph = text.substr(start, end - start);
        std::string current;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) {
                space = paragraph.size();
            }
            const std::string word = paragraph.substr(pos, space - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // An empty line takes its word whatever the width; otherwise an overlong first word
            // would push a blank line ahead of itself.
            if (!current.empty() && widthOf(candidate) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            pos = space + 1;
        }
        if (widthOf(current) > width) {
            fits = false;
        }
        out.push_back(current);
        start = end + 1;
    }
    // The check above sees just the last line of a paragraph; this one also catches an overlong
    // word pushed earlier, when the word after it started a new line.
    for (const std::string& l : out) {
        fits = fits && widthOf(l) <= width;
    }
    return out;
}

// Callers check available() first, because the font is used here without a null test. Colour and
// alignment are left out of the key since neither changes the line breaks or the size.
const TextRenderer::Fitted& TextRenderer::fit(const std::string& text, const ui::PixelRect& rect,
                                              const TextStyle& style) {
    const int requested = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    const int width = std::max(1, static_cast<int>(std::floor(rect.width)));
    const int height = std::max(1, static_cast<int>(std::floor(rect.height)));
    const auto key = std::make_tuple(text, style.bold, requested, width, height);
    auto it = fitted_.find(key);
    if (it != fitted_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Fitted result;
    const int smallest = std::max(6, static_cast<int>(std::floor(requested * 0.6f)));
    // Each try is about 6% smaller, rounded down: a request of 20 goes 20, 18, 16, 15, 14, 13, 12,
    // where 12 is the 60% floor. Clamping to the floor makes px land on it exactly, which ends the
    // loop. If even that fails, its layout is kept with fits false and is still drawn.
    for (int px = requested;; px = std::max(smallest, static_cast<int>(std::floor(px * 0.94f)))) {
        TTF_Font* f = font(style.bold, px);
        const int skip = TTF_FontLineSkip(f);
        // A rect a little shorter than a line still holds one line: text may overhang its
        // rect vertically by a few pixels without being cut, but never sideways.
        const int maxLines = std::max(1, static_cast<int>((height * 1.2f) / std::max(skip, 1)));
        bool fits = true;
        std::vector<std::string> lines = wrap(text, f, width, fits);
        result.lines = std::move(lines);
        result.pixelSize = px;
        result.lineSkip = skip;
        result.fits = fits && static_cast<int>(result.lines.size()) <= maxLines;
        if (result.fits || px == smallest) {
            break;
        }
    }
    result.lastUsed = frame_;
    return fitted_.emplace(key, std::move(result)).first->second;
}

// Rendered in white and keyed without colour, so one texture serves every tint. A null return is
// not cached, and the next draw tries again.
TextRenderer::Line* TextRenderer::line(const std::string& text, bool bold, int pixelSize) {
    const auto key = std::make_tuple(text, bold, pixelSize);
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(bold, pixelSize);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return nullptr;
    }
    Line cached;
    cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    cached.width = surface->w;
    cached.height = surface->h;
    cached.lastUsed = frame_;
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(argb->w) *
                                          static_cast<std::size_t>(argb->h));
        // Copied row by row because a surface's pitch can be larger than its width in bytes, while
        // the image's pixels are packed.
        for (int y = 0; y < argb->h; ++y) {
            std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)],
                        static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                        static_cast<std::size_t>(argb->w) * sizeof(std::uint32_t));
        }
        cached.image = SoftImage(argb->w, argb->h, std::move(pixels));
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    if (cached.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    return &lines_.emplace(key, cached).first->second;
}

void TextRenderer::draw(GpuBatch& batch, const std::string& text, const ui::PixelRect& rect,
                        const TextStyle& style) {
    if (text.empty() || !available(style.bold) || style.color.a <= 0.0f || rect.width <= 0.0f) {
        return;
    }
    const Fitted& fitted = fit(text, rect, style);
    const float block =
        static_cast<float>(fitted.lineSkip) * static_cast<float>(fitted.lines.size());
    // Two lines with a skip of 22 around a centre of 50 make a block of 44 starting at 28.
    float y = std::round(rect.centerY() - block * 0.5f);
    for (const std::string& content : fitted.lines) {
        if (!content.empty()) {
            if (Line* l = line(content, style.bold, fitted.pixelSize)) {
                const float w = static_cast<float>(l->width);
                float x = rect.x;
                if (style.align == TextAlign::Center) {
                    x = rect.centerX() - w * 0.5f;
                } else if (style.align == TextAlign::Right) {
                    x = rect.x + rect.width - w;
                }
                x = std::round(x);
                const float h = static_cast<float>(l->height);
                // A texture's height can differ from the line skip, so it is centred within its
                // line's slot.
                const float top = y + (static_cast<float>(fitted.lineSkip) - h) * 0.5f;
                Mesh quad;
                const Color c = style.color;
                const int a = quad.add({x, top, c, 0, 0});
                const int b = quad.add({x + w, top, c, 1, 0});
                const int d = quad.add({x + w, top + h, c, 1, 1});
                const int e = quad.add({x, top + h, c, 0, 1});
                quad.triangle(a, b, d);
                quad.triangle(a, d, e);
                batch.draw(quad, l->texture, &l->image);
            }
        }
        // Empty lines and lines that failed to render still advance, so the rest keep their
        // places.
        y += static_cast<float>(fitted.lineSkip);
    }
}

// The counter moves first, so an entry used in the frame just ended has age 1. One last used at
// frame 100 survives at 280 and is dropped at 281, its texture destroyed before the entry goes.
void TextRenderer::endFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(fitted_, [this](const auto& entry) {
        return frame_ - entry.second.lastUsed > kKeepFrames;
    });
}

}  // namespace platform::desktop
