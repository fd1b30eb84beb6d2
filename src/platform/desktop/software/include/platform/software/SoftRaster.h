#pragma once
// Triangles into a 32-bit ARGB pixel buffer, pixel for pixel as SDL2's software renderer
// draws SDL_RenderGeometry (SDL_triangle.c): vertices on whole pixels (in SDL's fixed
// point with one fraction bit), pixel centres sampled, the top-left fill rule, colours and
// texture coordinates interpolated with integer barycentric weights and truncating
// division, nearest-texel sampling, and SDL's own blending arithmetic.
//
// Where SDL tests every pixel of a triangle's bounding box, allocates a scratch surface
// for each blended triangle and divides per pixel, this works out each row's covered span
// from the edge equations and steps the interpolated values with exact integer
// increments, so a frame costs a small fraction of what the same frame costs through
// SDL_RenderGeometry, while the pixels come out the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::desktop {

/// An immutable picture in 32-bit ARGB (alpha in the top byte), for textured triangles.
/// Every image gets an identity of its own, so a drawing that uses it can be recognised
/// from one frame to the next.
struct SoftImage {
    SoftImage() = default;
    SoftImage(int w, int h, std::vector<std::uint32_t> argb);

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t id = 0;
    bool opaque = false;  // every pixel's alpha is 255
};

/// A vertex as SDL's software renderer holds it: position in fixed point (pixels * 2),
/// texel coordinates in whole texels, colour as SDL_Color bytes (r, g, b, a from the low
/// byte up).
struct SoftVertex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t u = 0;
    std::int32_t v = 0;
    std::uint32_t color = 0;
};

/// A rectangle of pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

/// The pixels a triangle may touch (what SDL scans), before any clipping. Inline: every
/// triangle of every band asks for it.
inline PixelBox triangleBounds(const SoftVertex& a, const SoftVertex& b, const SoftVertex& c) {
    const int minX = std::min(a.x, std::min(b.x, c.x));
    const int maxX = std::max(a.x, std::max(b.x, c.x));
    const int minY = std::min(a.y, std::min(b.y, c.y));
    const int maxY = std::max(a.y, std::max(b.y, c.y));
    // SDL's bounding_rect_fixedpoint: the corner and the extent each shifted back.
    const int x = minX >> 1;
    const int y = minY >> 1;
    return {x, y, x + ((maxX - minX) >> 1), y + ((maxY - minY) >> 1)};
}

/// What later opaque draws will paint over, row by row, so earlier draws can leave those
/// pixels alone: a triangle whose every pixel gets a value that does not depend on what is
/// under it (an opaque colour, opaque texels copied) hides everything drawn before it
/// there. Skipping those pixels changes nothing in the finished frame.
class Occluders {
  public:
    /// Forgets every occluder; the rows of `region` are the ones asked about.
    void reset(const PixelBox& region);
    /// Whether the triangle, drawn with `image` (null: colours only), paints every pixel it
    /// covers regardless of what is there.
    static bool overwrites(const SoftVertex* v, const SoftImage* image);
    /// Records an overwriting triangle of draw number `item` (added in increasing order).
    void add(const SoftVertex* v, int item);
    /// Calls draw(first, last) for each piece of the row's pixels first..last that no draw
    /// after `item` paints over.
    template <class Draw>
    void visible(int y, int item, int first, int last, Draw&& draw) const;

    /// A run of pixels x0..x1 (inclusive) of one row.
    struct Run {
        int x0 = 0;
        int x1 = 0;
    };
    /// The pixels of row `y` that the recorded triangles paint, as runs sorted from the left
    /// that neither overlap nor touch.
    void painted(int y, std::vector<Run>& runs) const;

  private:
    struct Span {
        int item;
        int x0;
        int x1;  // inclusive
    };
    PixelBox region_;
    std::vector<std::vector<Span>> rows_;
};

class SoftTarget {
  public:
    SoftTarget() = default;
    // Its rows may point into its own pixels, which a copy would not have.
    SoftTarget(const SoftTarget&) = delete;
    SoftTarget& operator=(const SoftTarget&) = delete;

    /// Pixels of its own, cleared to 0.
    void resize(int width, int height);
    /// Pixels owned elsewhere (a window's surface), `stride` pixels a row, as they are,
    /// until the next resize() or attach().
    void attach(std::uint32_t* pixels, int width, int height, int stride);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) { return base_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    const std::uint32_t* row(int y) const {
        return base_ + static_cast<std::ptrdiff_t>(y) * stride_;
    }

    /// Sets every pixel of `clip` (as SDL_RenderClear does for the whole target).
    void fill(const PixelBox& clip, std::uint32_t argb);
    /// The same, leaving alone what draws after `item` paint over.
    void fill(const PixelBox& clip, std::uint32_t argb, const Occluders& hidden, int item);
    /// A triangle in its vertex colours, blended over the pixels (SDL_BLENDMODE_BLEND);
    /// `hidden` (may be null) names what later draws paint over, for draw number `item`.
    void fillTriangle(const SoftVertex* v, const PixelBox& clip, const Occluders* hidden = nullptr,
                      int item = 0);
    /// A textured triangle: each texel times the interpolated colour, blended over the
    /// pixels. Texel coordinates are as SDL computes them from the vertices' 0..1 ones.
    void blitTriangle(const SoftVertex* v, const SoftImage& image, const PixelBox& clip,
                      const Occluders* hidden = nullptr, int item = 0);

  private:
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
    std::uint32_t* base_ = nullptr;
    std::vector<std::uint32_t> own_;
};

template <class Draw>
void Occluders::visible(int y, int item, int first, int last, Draw&& draw) const {
    const std::vector<Span>& spans = rows_[static_cast<std::size_t>(y - region_.y0)];
    // Later draws are at the end; a handful of them is plenty to hide what they hide, and
    // leaving some out only means drawing pixels that get painted over anyway.
    constexpr int kMost = 16;
    Span later[kMost];
    int n = 0;
    for (auto it = spans.rbegin(); it != spans.rend() && it->item > item && n < kMost; ++it) {
        if (it->x1 >= first && it->x0 <= last) {
            later[n++] = *it;
        }
    }
    if (n == 0) {
        draw(first, last);
        return;
    }
    std::sort(later, later + n, [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    int from = first;
    for (int i = 0; i < n && from <= last; ++i) {
        if (later[i].x0 > from) {
            draw(from, std::min(later[i].x0 - 1, last));
        }
        from = std::max(from, later[i].x1 + 1);
    }
    if (from <= last) {
        draw(from, last);
    }
}

}  // namespace platform::desktop
