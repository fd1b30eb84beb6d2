#include "SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace platform::desktop {
namespace {

std::uint64_t nextImageId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// The SDL_Color bytes of a vertex.
int red(std::uint32_t c) { return static_cast<int>(c & 0xffu); }
int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xffu); }
int blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xffu); }
int alpha(std::uint32_t c) { return static_cast<int>(c >> 24); }

std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// SDL blends a filled triangle by drawing it into a scratch surface and blitting that
// with per-pixel alpha; on x86-64 the blitter is its MMX one (BlitRGBtoRGBPixelAlphaMMX),
// which weighs source and destination separately, each truncated.
std::uint32_t blendPixel(std::uint32_t dst, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    const std::uint32_t na = 255u - a;
    auto lane = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xffu;
        const std::uint32_t d = (dst >> shift) & 0xffu;
        const std::uint32_t m = shift == 24 ? 255u : a;
        return std::min(((s * m) >> 8) + ((d * na) >> 8), 255u) << shift;
    };
    return lane(24) | lane(16) | lane(8) | lane(0);
}

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) {
        --q;
    }
    return q;
}

// (b - a) x (c - a), as SDL's cross_product.
std::int64_t cross(const SoftVertex& a, const SoftVertex& b, std::int64_t cx, std::int64_t cy) {
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) -
           static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

bool topLeft(const SoftVertex& a, const SoftVertex& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A value interpolated across the triangle, n / area with n >= 0 inside it, stepped one
// pixel to the right at a time without dividing: quotient and remainder move on by the
// step's own quotient and remainder.
struct Lerp {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;

    void prepare(std::int64_t perPixel, std::int64_t area) {
        dq = floorDiv(perPixel, area);
        dr = perPixel - dq * area;
    }
    void start(std::int64_t n, std::int64_t area) {
        q = n / area;
        r = n - q * area;
    }
    void step(std::int64_t area) {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

// The edge equations of one triangle over the pixels it may cover: w_i at a pixel centre
// is W_i + sx_i per pixel right and + sy_i per row down; the pixel is covered when every
// w_i + bias_i >= 0, and then w_0 + w_1 + w_2 == area.
struct Edges {
    PixelBox box;
    std::int64_t area = 0;
    std::int64_t w[3] = {0, 0, 0};  // at the box's top-left pixel
    std::int64_t sx[3] = {0, 0, 0};
    std::int64_t sy[3] = {0, 0, 0};
    std::int64_t bias[3] = {0, 0, 0};

    bool setup(const SoftVertex* v, const PixelBox& clip) {
        const SoftVertex& d0 = v[0];
        const SoftVertex& d1 = v[1];
        const SoftVertex& d2 = v[2];
        const std::int64_t signedArea = cross(d0, d1, d2.x, d2.y);
        if (signedArea == 0) {
            return false;
        }
        box = triangleBounds(d0, d1, d2).intersect(clip);
        if (box.empty()) {
            return false;
        }
        const bool clockwise = signedArea > 0;
        area = std::llabs(signedArea);
        const std::int64_t sign = clockwise ? 1 : -1;
        sx[0] = sign * (d1.y - d2.y) * 2;
        sx[1] = sign * (d2.y - d0.y) * 2;
        sx[2] = sign * (d0.y - d1.y) * 2;
        sy[0] = sign * (d2.x - d1.x) * 2;
        sy[1] = sign * (d0.x - d2.x) * 2;
        sy[2] = sign * (d1.x - d0.x) * 2;
        const std::int64_t px = static_cast<std::int64_t>(box.x0) * 2 + 1;
        const std::int64_t py = static_cast<std::int64_t>(box.y0) * 2 + 1;
        w[0] = sign * cross(d1, d2, px, py);
        w[1] = sign * cross(d2, d0, px, py);
        w[2] = sign * cross(d0, d1, px, py);
        bias[0] = topLeft(d1, d2, clockwise) ? 0 : -1;
        bias[1] = topLeft(d2, d0, clockwise) ? 0 : -1;
        bias[2] = topLeft(d0, d1, clockwise) ? 0 : -1;
        return true;
    }

    // The covered pixels of the row whose weights at the box's left edge are `row`, as
    // offsets from the left edge; false when none is.
    bool span(const std::int64_t* row, int& first, int& last) const {
        std::int64_t lo = 0;
        std::int64_t hi = box.x1 - box.x0 - 1;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t c = row[i] + bias[i];
            const std::int64_t s = sx[i];
            if (s == 0) {
                if (c < 0) {
                    return false;
                }
            } else if (s > 0) {
                if (c < 0) {
                    lo = std::max(lo, (-c + s - 1) / s);
                }
            } else {
                if (c < 0) {
                    return false;
                }
                hi = std::min(hi, c / -s);
            }
        }
        if (lo > hi) {
            return false;
        }
        first = static_cast<int>(lo);
        last = static_cast<int>(hi);
        return true;
    }

    std::int64_t perPixel(std::int64_t a, std::int64_t b, std::int64_t c) const {
        return sx[0] * a + sx[1] * b + sx[2] * c;
    }
};

}  // namespace

SoftImage::SoftImage(int w, int h, std::vector<std::uint32_t> argb)
    : width(w), height(h), pixels(std::move(argb)), id(nextImageId()) {}

PixelBox PixelBox::intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox triangleBounds(const SoftVertex& a, const SoftVertex& b, const SoftVertex& c) {
    const int minX = std::min({a.x, b.x, c.x});
    const int maxX = std::max({a.x, b.x, c.x});
    const int minY = std::min({a.y, b.y, c.y});
    const int maxY = std::max({a.y, b.y, c.y});
    // SDL's bounding_rect_fixedpoint: the corner and the extent each shifted back.
    const int x = minX >> 1;
    const int y = minY >> 1;
    return {x, y, x + ((maxX - minX) >> 1), y + ((maxY - minY) >> 1)};
}

void SoftTarget::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
}

void SoftTarget::fill(const PixelBox& clip, std::uint32_t value) {
    const PixelBox b = clip.intersect({0, 0, width_, height_});
    for (int y = b.y0; y < b.y1; ++y) {
        std::fill(row(y) + b.x0, row(y) + b.x1, value);
    }
}

void SoftTarget::fillTriangle(const SoftVertex* v, const PixelBox& clip) {
    Edges e;
    if (!e.setup(v, clip.intersect({0, 0, width_, height_}))) {
        return;
    }
    const std::uint32_t c0 = v[0].color;
    const bool uniform = c0 == v[1].color && c0 == v[2].color;
    if (uniform && alpha(c0) == 0) {
        return;  // SDL blends a fully transparent scratch surface: nothing changes
    }
    const std::uint32_t flat = argb(static_cast<std::uint32_t>(red(c0)),
                                    static_cast<std::uint32_t>(green(c0)),
                                    static_cast<std::uint32_t>(blue(c0)),
                                    static_cast<std::uint32_t>(alpha(c0)));
    Lerp channel[4];
    if (!uniform) {
        for (int k = 0; k < 4; ++k) {
            const int shift = k * 8;
            channel[k].prepare(e.perPixel((v[0].color >> shift) & 0xffu,
                                          (v[1].color >> shift) & 0xffu,
                                          (v[2].color >> shift) & 0xffu),
                               e.area);
        }
    }
    std::int64_t row[3] = {e.w[0], e.w[1], e.w[2]};
    for (int y = e.box.y0; y < e.box.y1; ++y) {
        int first = 0;
        int last = -1;
        if (e.span(row, first, last)) {
            std::uint32_t* out = this->row(y) + e.box.x0;
            if (uniform) {
                if (alpha(c0) == 255) {
                    std::fill(out + first, out + last + 1, flat);
                } else {
                    for (int x = first; x <= last; ++x) {
                        out[x] = blendPixel(out[x], flat);
                    }
                }
            } else {
                const std::int64_t w0 = row[0] + e.sx[0] * first;
                const std::int64_t w1 = row[1] + e.sx[1] * first;
                const std::int64_t w2 = row[2] + e.sx[2] * first;
                for (int k = 0; k < 4; ++k) {
                    const int shift = k * 8;
                    channel[k].start(w0 * ((v[0].color >> shift) & 0xffu) +
                                         w1 * ((v[1].color >> shift) & 0xffu) +
                                         w2 * ((v[2].color >> shift) & 0xffu),
                                     e.area);
                }
                for (int x = first; x <= last; ++x) {
                    const auto a = static_cast<std::uint32_t>(channel[3].q);
                    if (a == 255u) {
                        out[x] = argb(static_cast<std::uint32_t>(channel[0].q),
                                      static_cast<std::uint32_t>(channel[1].q),
                                      static_cast<std::uint32_t>(channel[2].q), 255u);
                    } else if (a != 0u) {
                        out[x] = blendPixel(out[x], argb(static_cast<std::uint32_t>(channel[0].q),
                                                         static_cast<std::uint32_t>(channel[1].q),
                                                         static_cast<std::uint32_t>(channel[2].q),
                                                         a));
                    }
                    for (Lerp& l : channel) {
                        l.step(e.area);
                    }
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            row[i] += e.sy[i];
        }
    }
}

void SoftTarget::blitTriangle(const SoftVertex* v, const SoftImage& image, const PixelBox& clip) {
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    Edges e;
    if (!e.setup(v, clip.intersect({0, 0, width_, height_}))) {
        return;
    }
    // SDL interpolates texel coordinates up to and including the largest, so it takes one
    // off the largest of each axis first.
    std::int64_t su[3] = {v[0].u, v[1].u, v[2].u};
    std::int64_t sv[3] = {v[0].v, v[1].v, v[2].v};
    auto pullInMax = [](std::int64_t* s) {
        const std::int64_t lo = std::min({s[0], s[1], s[2]});
        const std::int64_t hi = std::max({s[0], s[1], s[2]});
        if (hi > lo) {
            for (int i = 0; i < 3; ++i) {
                if (s[i] == hi) {
                    --s[i];
                }
            }
        }
    };
    pullInMax(su);
    pullInMax(sv);

    const std::uint32_t c0 = v[0].color;
    const bool uniform = c0 == v[1].color && c0 == v[2].color;
    bool modulateColor = false;
    bool modulateAlpha = false;
    for (int i = 0; i < 3; ++i) {
        modulateColor = modulateColor || (v[i].color & 0xffffffu) != 0xffffffu;
        modulateAlpha = modulateAlpha || alpha(v[i].color) != 255;
    }
    const bool plain = uniform && !modulateColor && !modulateAlpha;

    Lerp tu;
    Lerp tv;
    tu.prepare(e.perPixel(su[0], su[1], su[2]), e.area);
    tv.prepare(e.perPixel(sv[0], sv[1], sv[2]), e.area);
    Lerp channel[4];
    if (!uniform) {
        for (int k = 0; k < 4; ++k) {
            const int shift = k * 8;
            channel[k].prepare(e.perPixel((v[0].color >> shift) & 0xffu,
                                          (v[1].color >> shift) & 0xffu,
                                          (v[2].color >> shift) & 0xffu),
                               e.area);
        }
    }
    const std::uint32_t* texels = image.pixels.data();
    const std::int64_t maxU = image.width - 1;
    const std::int64_t maxV = image.height - 1;
    const std::uint32_t fixedR = static_cast<std::uint32_t>(red(c0));
    const std::uint32_t fixedG = static_cast<std::uint32_t>(green(c0));
    const std::uint32_t fixedB = static_cast<std::uint32_t>(blue(c0));
    const std::uint32_t fixedA = static_cast<std::uint32_t>(alpha(c0));

    std::int64_t row[3] = {e.w[0], e.w[1], e.w[2]};
    for (int y = e.box.y0; y < e.box.y1; ++y) {
        int first = 0;
        int last = -1;
        if (e.span(row, first, last)) {
            std::uint32_t* out = this->row(y) + e.box.x0;
            const std::int64_t w0 = row[0] + e.sx[0] * first;
            const std::int64_t w1 = row[1] + e.sx[1] * first;
            const std::int64_t w2 = row[2] + e.sx[2] * first;
            tu.start(w0 * su[0] + w1 * su[1] + w2 * su[2], e.area);
            tv.start(w0 * sv[0] + w1 * sv[1] + w2 * sv[2], e.area);
            if (!uniform) {
                for (int k = 0; k < 4; ++k) {
                    const int shift = k * 8;
                    channel[k].start(w0 * ((v[0].color >> shift) & 0xffu) +
                                         w1 * ((v[1].color >> shift) & 0xffu) +
                                         w2 * ((v[2].color >> shift) & 0xffu),
                                     e.area);
                }
            }
            for (int x = first; x <= last; ++x) {
                const std::int64_t tx = std::min(tu.q, maxU);
                const std::int64_t ty = std::min(tv.q, maxV);
                const std::uint32_t texel =
                    texels[static_cast<std::size_t>(ty * image.width + tx)];
                std::uint32_t srcA = texel >> 24;
                if (plain && srcA == 255u) {
                    out[x] = texel;
                } else {
                    // SDL_BlitTriangle_Slow: modulate, premultiply, then blend.
                    std::uint32_t srcR = (texel >> 16) & 0xffu;
                    std::uint32_t srcG = (texel >> 8) & 0xffu;
                    std::uint32_t srcB = texel & 0xffu;
                    std::uint32_t modR = fixedR;
                    std::uint32_t modG = fixedG;
                    std::uint32_t modB = fixedB;
                    std::uint32_t modA = fixedA;
                    if (!uniform) {
                        modR = static_cast<std::uint32_t>(channel[0].q);
                        modG = static_cast<std::uint32_t>(channel[1].q);
                        modB = static_cast<std::uint32_t>(channel[2].q);
                        modA = static_cast<std::uint32_t>(channel[3].q);
                    }
                    if (modulateColor) {
                        srcR = srcR * modR / 255u;
                        srcG = srcG * modG / 255u;
                        srcB = srcB * modB / 255u;
                    }
                    if (modulateAlpha) {
                        srcA = srcA * modA / 255u;
                    }
                    if (srcA < 255u) {
                        srcR = srcR * srcA / 255u;
                        srcG = srcG * srcA / 255u;
                        srcB = srcB * srcA / 255u;
                    }
                    const std::uint32_t d = out[x];
                    const std::uint32_t keep = 255u - srcA;
                    out[x] = argb(srcR + keep * ((d >> 16) & 0xffu) / 255u,
                                  srcG + keep * ((d >> 8) & 0xffu) / 255u,
                                  srcB + keep * (d & 0xffu) / 255u, srcA + keep * (d >> 24) / 255u);
                }
                tu.step(e.area);
                tv.step(e.area);
                if (!uniform) {
                    for (Lerp& l : channel) {
                        l.step(e.area);
                    }
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            row[i] += e.sy[i];
        }
    }
}

}  // namespace platform::desktop
