#include "SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <optional>

#include "ReciprocalDivision.h"

namespace platform::desktop {
namespace {

std::uint64_t nextImageId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// The SDL_Color bytes of a vertex.
int red(std::uint32_t c) {
    return static_cast<int>(c & 0xffu);
}
int green(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xffu);
}
int blue(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xffu);
}
int alpha(std::uint32_t c) {
    return static_cast<int>(c >> 24);
}

std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// SDL blends a filled triangle by drawing it into a scratch surface and blitting that
// with per-pixel alpha; on x86-64 the blitter is its MMX one (BlitRGBtoRGBPixelAlphaMMX),
// which weighs source and destination separately, each product truncated:
//   out = (src * a >> 8) + (dst * (255 - a) >> 8), and for alpha (a * 255 >> 8) + ...
// The sum never passes 254, so two channels 16 bits apart are worked on at once.
struct Blend {
    std::uint32_t source = 0;  // the source's weighted channels, packed
    std::uint32_t keep = 0;    // 255 - a

    explicit Blend(std::uint32_t src) {
        const std::uint32_t a = src >> 24;
        keep = 255u - a;
        const std::uint32_t rb = ((src & 0x00ff00ffu) * a >> 8) & 0x00ff00ffu;
        const std::uint32_t g = (((src >> 8) & 0xffu) * a >> 8) << 8;
        source = rb | g | ((a * 255u >> 8) << 24);
    }
    std::uint32_t over(std::uint32_t dst) const {
        const std::uint32_t rb = ((dst & 0x00ff00ffu) * keep >> 8) & 0x00ff00ffu;
        const std::uint32_t ag = (((dst >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u;
        return source + rb + ag;
    }
};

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

// floor(n / d) and the remainder, d > 0, without an integer division: the quotient from
// the double reciprocal is within two of the true one (|n / d| stays far below 2^50), and
// the remainder puts it right.
struct Divisor {
    std::int64_t d = 1;
    double inverse = 1.0;

    void set(std::int64_t divisor) {
        d = divisor;
        inverse = 1.0 / static_cast<double>(divisor);
    }
    void divide(std::int64_t n, std::int64_t& q, std::int64_t& r) const {
        // Truncated rather than floored: std::floor is a library call here, costing more
        // than the division it saves, and the remainder puts a negative quotient right.
        q = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
        r = n - q * d;
        // Off by at most one from the rounding, one more from the truncation.
        while (r < 0) {
            --q;
            r += d;
        }
        while (r >= d) {
            ++q;
            r -= d;
        }
    }
};

// A value interpolated across the triangle, n / area with n >= 0 inside it, stepped one
// pixel to the right at a time without dividing: quotient and remainder move on by the
// step's own quotient and remainder.
struct Lerp {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;

    void prepare(std::int64_t perPixel, const Divisor& area) { area.divide(perPixel, dq, dr); }
    void start(std::int64_t n, const Divisor& area) { area.divide(n, q, r); }
    void step(std::int64_t area) {
        q += dq;
        r += dr;
        const bool carry = r >= area;
        r -= carry ? area : 0;
        q += carry ? 1 : 0;
    }
};

// The edge equations of one triangle over the pixels it may cover: w_i at a pixel centre
// is W_i + sx_i per pixel right and + sy_i per row down; the pixel is covered when every
// w_i + bias_i >= 0, and then w_0 + w_1 + w_2 == area.
struct Edges {
    PixelBox box;
    std::int64_t area = 0;
    Divisor byArea;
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
        byArea.set(area);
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

    std::int64_t perPixel(std::int64_t a, std::int64_t b, std::int64_t c) const {
        return sx[0] * a + sx[1] * b + sx[2] * c;
    }
    std::int64_t perRow(std::int64_t a, std::int64_t b, std::int64_t c) const {
        return sy[0] * a + sy[1] * b + sy[2] * c;
    }
};

}  // namespace

SoftImage::SoftImage(int w, int h, std::vector<std::uint32_t> argb)
    : width(w), height(h), pixels(std::move(argb)), id(nextImageId()) {
    opaque = std::all_of(pixels.begin(), pixels.end(),
                         [](std::uint32_t p) { return (p >> 24) == 255u; });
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

void SoftTarget::fill(const PixelBox& clip, std::uint32_t value, const Occluders& hidden,
                      int item) {
    const PixelBox b = clip.intersect({0, 0, width_, height_});
    for (int y = b.y0; y < b.y1; ++y) {
        std::uint32_t* out = row(y);
        hidden.visible(y, item, b.x0, b.x1 - 1,
                       [&](int from, int to) { std::fill(out + from, out + to + 1, value); });
    }
}

namespace {

// floor(n / d) for a numerator that moves by a fixed amount per row, stepped without
// dividing (d > 0).
struct RowQuotient {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;
    std::int64_t d = 1;

    void start(std::int64_t n, std::int64_t perRow, std::int64_t divisor) {
        Divisor by;
        by.set(divisor);
        d = divisor;
        by.divide(n, q, r);
        by.divide(perRow, dq, dr);
    }
    void step() {
        q += dq;
        r += dr;
        const bool carry = r >= d;
        r -= carry ? d : 0;
        q += carry ? 1 : 0;
    }
};

// Runs draw(y, weights, from, to) over every covered pixel run of the triangle (offsets
// from the box's left edge; weights are the w_i at the left edge), leaving out what
// `hidden` says later draws paint over.
//
// A pixel k of a row is covered when w_i + bias_i + k sx_i >= 0 for each edge: an edge
// rising to the right bounds k from below by ceil(-(w_i + bias_i) / sx_i), one falling
// bounds it from above by floor((w_i + bias_i) / -sx_i), and both move by a fixed amount
// per row, so each row's run comes out of a few additions.
template <class Draw>
void eachSpan(const Edges& e, const Occluders* hidden, int item, Draw&& draw) {
    std::int64_t row[3] = {e.w[0], e.w[1], e.w[2]};
    // A triangle has at most two edges on each side and one level edge; a side with one
    // gets a bound that never binds, so every row takes the same few steps, with no
    // branches on the kind of edge.
    RowQuotient lower[2];
    RowQuotient upper[2];
    lower[0].q = lower[1].q = std::numeric_limits<std::int64_t>::min() / 2;
    upper[0].q = upper[1].q = std::numeric_limits<std::int64_t>::max() / 2;
    int lowers = 0;
    int uppers = 0;
    std::int64_t level = 0;  // w + bias of the level edge: its rows are in while >= 0
    std::int64_t levelStep = 0;
    for (int i = 0; i < 3; ++i) {
        const std::int64_t c = e.w[i] + e.bias[i];
        const std::int64_t sx = e.sx[i];
        if (sx == 0) {
            level = c;
            levelStep = e.sy[i];
        } else if (sx > 0) {
            lower[lowers++].start(-c + sx - 1, -e.sy[i], sx);
        } else {
            upper[uppers++].start(c, e.sy[i], -sx);
        }
    }
    const std::int64_t widest = e.box.x1 - e.box.x0 - 1;
    for (int y = e.box.y0; y < e.box.y1; ++y) {
        const std::int64_t lo = std::max({std::int64_t{0}, lower[0].q, lower[1].q});
        const std::int64_t hi = level < 0 ? -1 : std::min({widest, upper[0].q, upper[1].q});
        lower[0].step();
        lower[1].step();
        upper[0].step();
        upper[1].step();
        level += levelStep;
        if (lo <= hi) {
            const int first = static_cast<int>(lo);
            const int last = static_cast<int>(hi);
            if (hidden == nullptr) {
                draw(y, row, first, last);
            } else {
                hidden->visible(y, item, e.box.x0 + first, e.box.x0 + last,
                                [&](int a, int b) { draw(y, row, a - e.box.x0, b - e.box.x0); });
            }
        }
        for (int i = 0; i < 3; ++i) {
            row[i] += e.sy[i];
        }
    }
}

// The weighted sum w0 q0 + w1 q1 + w2 q2 at offset x of a row whose weights start at `row`.
std::int64_t weighted(const Edges& e, const std::int64_t* row, int x, std::int64_t q0,
                      std::int64_t q1, std::int64_t q2) {
    return (row[0] + e.sx[0] * x) * q0 + (row[1] + e.sx[1] * x) * q1 + (row[2] + e.sx[2] * x) * q2;
}

std::int64_t byte(std::uint32_t c, int k) {
    return static_cast<std::int64_t>((c >> (k * 8)) & 0xffu);
}

}  // namespace

void SoftTarget::fillTriangle(const SoftVertex* v, const PixelBox& clip, const Occluders* hidden,
                              int item) {
    Edges e;
    if (!e.setup(v, clip.intersect({0, 0, width_, height_}))) {
        return;
    }
    const std::uint32_t c0 = v[0].color;
    const std::uint32_t c1 = v[1].color;
    const std::uint32_t c2 = v[2].color;
    const bool uniform = c0 == c1 && c0 == c2;
    const bool rgbUniform = ((c0 ^ c1) & 0xffffffu) == 0 && ((c0 ^ c2) & 0xffffffu) == 0;
    if (uniform && alpha(c0) == 0) {
        return;  // SDL blends a fully transparent scratch surface: nothing changes
    }
    const std::uint32_t flat =
        argb(static_cast<std::uint32_t>(red(c0)), static_cast<std::uint32_t>(green(c0)),
             static_cast<std::uint32_t>(blue(c0)), static_cast<std::uint32_t>(alpha(c0)));

    if (uniform) {
        if (alpha(c0) == 255) {
            eachSpan(e, hidden, item, [&](int y, const std::int64_t*, int first, int last) {
                std::uint32_t* out = row(y) + e.box.x0;
                std::fill(out + first, out + last + 1, flat);
            });
        } else {
            const Blend blend(flat);
            eachSpan(e, hidden, item, [&](int y, const std::int64_t*, int first, int last) {
                std::uint32_t* out = row(y) + e.box.x0;
                for (int x = first; x <= last; ++x) {
                    out[x] = blend.over(out[x]);
                }
            });
        }
        return;
    }
    if (rgbUniform) {
        // A soft edge: one colour fading out, only its alpha interpolated.
        Lerp a;
        a.prepare(e.perPixel(byte(c0, 3), byte(c1, 3), byte(c2, 3)), e.byArea);
        const std::uint32_t rgb = flat & 0x00ffffffu;
        eachSpan(e, hidden, item, [&](int y, const std::int64_t* wrow, int first, int last) {
            std::uint32_t* out = row(y) + e.box.x0;
            a.start(weighted(e, wrow, first, byte(c0, 3), byte(c1, 3), byte(c2, 3)), e.byArea);
            for (int x = first; x <= last; ++x) {
                const auto alphaHere = static_cast<std::uint32_t>(a.q);
                if (alphaHere == 255u) {
                    out[x] = rgb | 0xff000000u;
                } else if (alphaHere != 0u) {
                    out[x] = Blend(rgb | alphaHere << 24).over(out[x]);
                }
                a.step(e.area);
            }
        });
        return;
    }
    Lerp channel[4];
    for (int k = 0; k < 4; ++k) {
        channel[k].prepare(e.perPixel(byte(c0, k), byte(c1, k), byte(c2, k)), e.byArea);
    }
    eachSpan(e, hidden, item, [&](int y, const std::int64_t* wrow, int first, int last) {
        std::uint32_t* out = row(y) + e.box.x0;
        for (int k = 0; k < 4; ++k) {
            channel[k].start(weighted(e, wrow, first, byte(c0, k), byte(c1, k), byte(c2, k)),
                             e.byArea);
        }
        for (int x = first; x <= last; ++x) {
            const auto a = static_cast<std::uint32_t>(channel[3].q);
            const std::uint32_t c = argb(static_cast<std::uint32_t>(channel[0].q),
                                         static_cast<std::uint32_t>(channel[1].q),
                                         static_cast<std::uint32_t>(channel[2].q), a);
            if (a == 255u) {
                out[x] = c;
            } else if (a != 0u) {
                out[x] = Blend(c).over(out[x]);
            }
            for (Lerp& l : channel) {
                l.step(e.area);
            }
        }
    });
}

namespace {

// SDL interpolates texel coordinates up to and including the largest, so it takes one off
// the largest of each axis first.
void pullInMax(std::int64_t* s) {
    const std::int64_t lo = std::min({s[0], s[1], s[2]});
    const std::int64_t hi = std::max({s[0], s[1], s[2]});
    if (hi > lo) {
        for (int i = 0; i < 3; ++i) {
            if (s[i] == hi) {
                --s[i];
            }
        }
    }
}

bool unmodulated(const SoftVertex* v) {
    return v[0].color == 0xffffffffu && v[1].color == 0xffffffffu && v[2].color == 0xffffffffu;
}

}  // namespace

void SoftTarget::blitTriangle(const SoftVertex* v, const SoftImage& image, const PixelBox& clip,
                              const Occluders* hidden, int item) {
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    Edges e;
    if (!e.setup(v, clip.intersect({0, 0, width_, height_}))) {
        return;
    }
    std::int64_t su[3] = {v[0].u, v[1].u, v[2].u};
    std::int64_t sv[3] = {v[0].v, v[1].v, v[2].v};
    pullInMax(su);
    pullInMax(sv);

    const std::uint32_t c0 = v[0].color;
    const std::uint32_t c1 = v[1].color;
    const std::uint32_t c2 = v[2].color;
    const bool uniform = c0 == c1 && c0 == c2;
    bool modulateColor = false;
    bool modulateAlpha = false;
    for (int i = 0; i < 3; ++i) {
        modulateColor = modulateColor || (v[i].color & 0xffffffu) != 0xffffffu;
        modulateAlpha = modulateAlpha || alpha(v[i].color) != 255;
    }

    Lerp tu;
    Lerp tv;
    tu.prepare(e.perPixel(su[0], su[1], su[2]), e.byArea);
    tv.prepare(e.perPixel(sv[0], sv[1], sv[2]), e.byArea);
    const std::uint32_t* texels = image.pixels.data();
    const std::int64_t pitch = image.width;
    const std::int64_t maxU = image.width - 1;
    const std::int64_t maxV = image.height - 1;
    // Interpolated coordinates stay within the vertices' own, so when those are inside the
    // image no pixel needs clamping; opaque texels unmodulated are simply copied.
    const bool inside =
        std::max({su[0], su[1], su[2]}) <= maxU && std::max({sv[0], sv[1], sv[2]}) <= maxV;
    auto startTexel = [&](const std::int64_t* wrow, int first) {
        tu.start(weighted(e, wrow, first, su[0], su[1], su[2]), e.byArea);
        tv.start(weighted(e, wrow, first, sv[0], sv[1], sv[2]), e.byArea);
    };

    if (unmodulated(v) && image.opaque && inside) {
        if (e.perRow(su[0], su[1], su[2]) == 0 && e.perPixel(sv[0], sv[1], sv[2]) == 0) {
            // The texture is upright on screen: the texel column depends on the pixel column
            // alone, the texel row on the pixel row alone, so the columns are worked out once
            // for all the rows.
            thread_local std::vector<std::int64_t> columns;
            columns.resize(static_cast<std::size_t>(e.box.x1 - e.box.x0));
            tu.start(weighted(e, e.w, 0, su[0], su[1], su[2]), e.byArea);
            for (std::int64_t& column : columns) {
                column = tu.q;
                tu.step(e.area);
            }
            const std::int64_t* texelColumn = columns.data();
            eachSpan(e, hidden, item, [&](int y, const std::int64_t* wrow, int first, int last) {
                std::uint32_t* out = row(y) + e.box.x0;
                tv.start(weighted(e, wrow, first, sv[0], sv[1], sv[2]), e.byArea);
                const std::uint32_t* src = texels + tv.q * pitch;
                for (int x = first; x <= last; ++x) {
                    out[x] = src[texelColumn[x]];
                }
            });
            return;
        }
        // A covered pixel's numerators are its edge weights (each >= 0, adding up to the
        // area) times the vertices' coordinates, so they lie in 0 .. area * the largest.
        std::optional<ReciprocalDivision> exact;
        const std::int64_t smallest = std::min({su[0], su[1], su[2], sv[0], sv[1], sv[2]});
        const std::int64_t largest = std::max({su[0], su[1], su[2], sv[0], sv[1], sv[2]});
        if (smallest >= 0 && e.area >= 2 &&
            static_cast<std::uint64_t>(e.area) <= ReciprocalDivision::kLargest) {
            const auto area = static_cast<std::uint64_t>(e.area);
            if (ReciprocalDivision by(area); by.exactUpTo(area * static_cast<std::uint64_t>(largest))) {
                exact = by;
            }
        }
        const auto uPerPixel = static_cast<std::uint64_t>(e.perPixel(su[0], su[1], su[2]));
        const auto vPerPixel = static_cast<std::uint64_t>(e.perPixel(sv[0], sv[1], sv[2]));
        eachSpan(e, hidden, item, [&](int y, const std::int64_t* wrow, int first, int last) {
            std::uint32_t* out = row(y) + e.box.x0;
            if (tv.dq == 0 && tv.dr == 0) {
                // The texture is not turned on screen: one texel row per pixel row.
                startTexel(wrow, first);
                const std::uint32_t* src = texels + tv.q * pitch;
                for (int x = first; x <= last; ++x) {
                    out[x] = src[tu.q];
                    tu.step(e.area);
                }
            } else if (exact.has_value()) {
                // Turned: each coordinate's numerator moves by a constant per pixel and is
                // divided afresh, so no pixel waits on the one before it.
                auto nu = static_cast<std::uint64_t>(weighted(e, wrow, first, su[0], su[1], su[2]));
                auto nv = static_cast<std::uint64_t>(weighted(e, wrow, first, sv[0], sv[1], sv[2]));
                for (int x = first; x <= last; ++x) {
                    out[x] = texels[exact->quotient(nv) * pitch + exact->quotient(nu)];
                    nu += uPerPixel;
                    nv += vPerPixel;
                }
            } else {
                startTexel(wrow, first);
                for (int x = first; x <= last; ++x) {
                    out[x] = texels[tv.q * pitch + tu.q];
                    tu.step(e.area);
                    tv.step(e.area);
                }
            }
        });
        return;
    }

    Lerp channel[4];
    if (!uniform) {
        for (int k = 0; k < 4; ++k) {
            channel[k].prepare(e.perPixel(byte(c0, k), byte(c1, k), byte(c2, k)), e.byArea);
        }
    }
    const auto fixedR = static_cast<std::uint32_t>(red(c0));
    const auto fixedG = static_cast<std::uint32_t>(green(c0));
    const auto fixedB = static_cast<std::uint32_t>(blue(c0));
    const auto fixedA = static_cast<std::uint32_t>(alpha(c0));
    eachSpan(e, hidden, item, [&](int y, const std::int64_t* wrow, int first, int last) {
        std::uint32_t* out = row(y) + e.box.x0;
        startTexel(wrow, first);
        if (!uniform) {
            for (int k = 0; k < 4; ++k) {
                channel[k].start(weighted(e, wrow, first, byte(c0, k), byte(c1, k), byte(c2, k)),
                                 e.byArea);
            }
        }
        for (int x = first; x <= last; ++x) {
            const std::uint32_t texel = texels[std::min(tv.q, maxV) * pitch + std::min(tu.q, maxU)];
            // SDL_BlitTriangle_Slow: modulate, premultiply, then blend.
            std::uint32_t srcA = texel >> 24;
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
                for (Lerp& l : channel) {
                    l.step(e.area);
                }
            }
            tu.step(e.area);
            tv.step(e.area);
            if (modulateColor) {
                srcR = srcR * modR / 255u;
                srcG = srcG * modG / 255u;
                srcB = srcB * modB / 255u;
            }
            if (modulateAlpha) {
                srcA = srcA * modA / 255u;
            }
            if (srcA == 0u) {
                continue;  // adds nothing: every channel keeps its value
            }
            if (srcA < 255u) {
                srcR = srcR * srcA / 255u;
                srcG = srcG * srcA / 255u;
                srcB = srcB * srcA / 255u;
            }
            const std::uint32_t d = out[x];
            const std::uint32_t keep = 255u - srcA;
            out[x] = argb(srcR + keep * ((d >> 16) & 0xffu) / 255u,
                          srcG + keep * ((d >> 8) & 0xffu) / 255u, srcB + keep * (d & 0xffu) / 255u,
                          srcA + keep * (d >> 24) / 255u);
        }
    });
}

void Occluders::reset(const PixelBox& region) {
    region_ = region;
    const auto rows = static_cast<std::size_t>(std::max(region.y1 - region.y0, 0));
    if (rows_.size() < rows) {
        rows_.resize(rows);
    }
    for (std::size_t i = 0; i < rows; ++i) {
        rows_[i].clear();
    }
}

bool Occluders::overwrites(const SoftVertex* v, const SoftImage* image) {
    if (image == nullptr) {
        // Every pixel gets a colour interpolated between opaque ones: opaque, copied.
        return alpha(v[0].color) == 255 && alpha(v[1].color) == 255 && alpha(v[2].color) == 255;
    }
    return image->opaque && unmodulated(v);
}

void Occluders::add(const SoftVertex* v, int item) {
    Edges e;
    if (!e.setup(v, region_)) {
        return;
    }
    eachSpan(e, nullptr, 0, [&](int y, const std::int64_t*, int first, int last) {
        std::vector<Span>& spans = rows_[static_cast<std::size_t>(y - region_.y0)];
        Span span{item, e.box.x0 + first, e.box.x0 + last};
        // The triangles of one shape meet edge to edge: their runs on a row join into one,
        // which keeps the rows short.
        for (auto it = spans.rbegin(); it != spans.rend() && it->item == item; ++it) {
            if (span.x0 <= it->x1 + 1 && span.x1 >= it->x0 - 1) {
                it->x0 = std::min(it->x0, span.x0);
                it->x1 = std::max(it->x1, span.x1);
                return;
            }
        }
        spans.push_back(span);
    });
}

void Occluders::painted(int y, std::vector<Run>& runs) const {
    runs.clear();
    for (const Span& s : rows_[static_cast<std::size_t>(y - region_.y0)]) {
        runs.push_back({s.x0, s.x1});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.x0 < b.x0; });
    std::size_t kept = 0;
    for (const Run& r : runs) {
        if (kept > 0 && r.x0 <= runs[kept - 1].x1 + 1) {
            runs[kept - 1].x1 = std::max(runs[kept - 1].x1, r.x1);
        } else {
            runs[kept++] = r;
        }
    }
    runs.resize(kept);
}

}  // namespace platform::desktop
