#include "platform/software/SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "SoftBlend.h"
#include "SoftEdges.h"
#include "SoftRows.h"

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

}  // namespace

SoftImage::SoftImage(int w, int h, std::vector<std::uint32_t> argb)
    : width(w), height(h), pixels(std::move(argb)), id(nextImageId()) {
    opaque = std::all_of(pixels.begin(), pixels.end(),
                         [](std::uint32_t p) { return (p >> 24) == 255u; });
}

void SoftTarget::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    own_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    base_ = own_.data();
    stride_ = width_;
}

void SoftTarget::attach(std::uint32_t* pixels, int width, int height, int stride) {
    own_ = {};
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    base_ = pixels;
    stride_ = stride;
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

std::int64_t byte(std::uint32_t c, int k) {
    return static_cast<std::int64_t>((c >> (k * 8)) & 0xffu);
}

}  // namespace

void SoftTarget::fillTriangle(const SoftVertex* v, const PixelBox& clip, const Occluders* hidden,
                              int item) {
    using namespace edges;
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
            eachSpan(e, hidden, item, [&](int y, int first, int last) {
                std::uint32_t* out = row(y) + e.box.x0;
                std::fill(out + first, out + last + 1, flat);
            });
        } else {
            const blend::Blend over(flat);
            eachSpan(e, hidden, item, [&](int y, int first, int last) {
                blend::overRow(row(y) + e.box.x0, over, first, last);
            });
        }
        return;
    }
    // Every interpolated channel's numerator lies in 0 .. area * 255 inside the triangle.
    const bool exact = e.area <= OddQuotient::kLargest / 255;
    const OddQuotient byArea(e.byArea);
    if (rgbUniform && exact) {
        // A soft edge: one colour fading out, only its alpha interpolated.
        const Numerator a(e, byte(c0, 3), byte(c1, 3), byte(c2, 3));
        const blend::FadeRow fade{flat & 0x00ffffffu, byArea.half,
                                  static_cast<double>(2 * a.perPixel)};
        eachSpan(e, hidden, item, [&](int y, int first, int last) {
            blend::fadeRow(row(y) + e.box.x0, fade, OddQuotient::odd(a.at(e, y, first)), first,
                           last);
        });
        return;
    }
    if (exact) {
        const Numerator channel[4] = {{e, byte(c0, 0), byte(c1, 0), byte(c2, 0)},
                                      {e, byte(c0, 1), byte(c1, 1), byte(c2, 1)},
                                      {e, byte(c0, 2), byte(c1, 2), byte(c2, 2)},
                                      {e, byte(c0, 3), byte(c1, 3), byte(c2, 3)}};
        double step[4];
        for (int k = 0; k < 4; ++k) {
            step[k] = static_cast<double>(2 * channel[k].perPixel);
        }
        eachSpan(e, hidden, item, [&](int y, int first, int last) {
            std::uint32_t* out = row(y) + e.box.x0;
            double n[4];
            for (int k = 0; k < 4; ++k) {
                n[k] = OddQuotient::odd(channel[k].at(e, y, first));
            }
            for (int x = first; x <= last; ++x) {
                const auto a = static_cast<std::uint32_t>(byArea.of(n[3]));
                const std::uint32_t c = argb(static_cast<std::uint32_t>(byArea.of(n[0])),
                                             static_cast<std::uint32_t>(byArea.of(n[1])),
                                             static_cast<std::uint32_t>(byArea.of(n[2])), a);
                for (int k = 0; k < 4; ++k) {
                    n[k] += step[k];
                }
                blend::put(out[x], c);
            }
        });
        return;
    }
    // A triangle too large for the one-multiply quotient: stepped quotients and remainders.
    Lerp channel[4];
    Numerator numerator[4] = {{e, byte(c0, 0), byte(c1, 0), byte(c2, 0)},
                              {e, byte(c0, 1), byte(c1, 1), byte(c2, 1)},
                              {e, byte(c0, 2), byte(c1, 2), byte(c2, 2)},
                              {e, byte(c0, 3), byte(c1, 3), byte(c2, 3)}};
    for (int k = 0; k < 4; ++k) {
        channel[k].prepare(numerator[k].perPixel, e.byArea);
    }
    eachSpan(e, hidden, item, [&](int y, int first, int last) {
        std::uint32_t* out = row(y) + e.box.x0;
        for (int k = 0; k < 4; ++k) {
            channel[k].start(numerator[k].at(e, y, first), e.byArea);
        }
        for (int x = first; x <= last; ++x) {
            const auto a = static_cast<std::uint32_t>(channel[3].q);
            const std::uint32_t c = argb(static_cast<std::uint32_t>(channel[0].q),
                                         static_cast<std::uint32_t>(channel[1].q),
                                         static_cast<std::uint32_t>(channel[2].q), a);
            blend::put(out[x], c);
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
    using namespace edges;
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

    const Numerator nu(e, su[0], su[1], su[2]);
    const Numerator nv(e, sv[0], sv[1], sv[2]);
    Lerp tu;
    Lerp tv;
    tu.prepare(nu.perPixel, e.byArea);
    tv.prepare(nv.perPixel, e.byArea);
    const std::uint32_t* texels = image.pixels.data();
    const std::int64_t pitch = image.width;
    const std::int64_t maxU = image.width - 1;
    const std::int64_t maxV = image.height - 1;
    // Interpolated coordinates stay within the vertices' own, so when those are inside the
    // image no pixel needs clamping; opaque texels unmodulated are simply copied.
    const bool inside =
        std::max({su[0], su[1], su[2]}) <= maxU && std::max({sv[0], sv[1], sv[2]}) <= maxV;
    auto startTexel = [&](int y, int first) {
        tu.start(nu.at(e, y, first), e.byArea);
        tv.start(nv.at(e, y, first), e.byArea);
    };
    // A covered pixel's numerators are its edge weights (each >= 0, adding up to the area)
    // times the vertices' coordinates, so they lie in 0 .. area * the largest.
    const std::int64_t smallest = std::min({su[0], su[1], su[2], sv[0], sv[1], sv[2]});
    const std::int64_t largest =
        std::max({su[0], su[1], su[2], sv[0], sv[1], sv[2], std::int64_t{1}});
    const bool exact = smallest >= 0 && e.area <= OddQuotient::kLargest / largest;
    const OddQuotient byArea(e.byArea);
    const auto quotient = [&](std::int64_t n) {
        if (exact) {
            return byArea.of(OddQuotient::odd(n));
        }
        std::int64_t q = 0;
        std::int64_t r = 0;
        e.byArea.divide(n, q, r);
        return q;
    };

    if (unmodulated(v) && image.opaque && inside) {
        if (nu.perRow == 0 && nv.perPixel == 0) {
            // The texture is upright on screen: the texel column depends on the pixel column
            // alone, the texel row on the pixel row alone, so the columns are worked out once
            // for all the rows.
            // (Inside the image, a column fits in 32 bits.)
            thread_local std::vector<std::int32_t> columns;
            columns.resize(static_cast<std::size_t>(e.box.x1 - e.box.x0));
            if (exact) {
                // Each column's quotient on its own, by one multiply: no carry to branch on,
                // which the stepped quotient mispredicts about every other column. A column
                // the triangle covers on some row has the numerator it has there, in range;
                // the others are never read.
                const double origin = OddQuotient::odd(nu.origin);
                const auto step = static_cast<double>(2 * nu.perPixel);
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    columns[k] = static_cast<std::int32_t>(
                        byArea.of(origin + static_cast<double>(k) * step));
                }
            } else {
                tu.start(nu.origin, e.byArea);
                for (std::int32_t& column : columns) {
                    column = static_cast<std::int32_t>(tu.q);
                    tu.step(e.area);
                }
            }
            const std::int32_t* texelColumn = columns.data();
            // A texture drawn larger than it is gives pixel rows in a row the same texel
            // row: where this row's run lies within the run just drawn on the row above
            // from the same texels, those pixels are copied from it.
            struct Run {
                int y = -2;
                int first = 0;
                int last = -1;
                const std::uint32_t* src = nullptr;
            } above;
            eachSpan(e, hidden, item, [&](int y, int first, int last) {
                std::uint32_t* out = row(y) + e.box.x0;
                const std::uint32_t* src = texels + quotient(nv.at(e, y, 0)) * pitch;
                if (y == above.y + 1 && src == above.src && first >= above.first &&
                    last <= above.last) {
                    std::memcpy(out + first, row(y - 1) + e.box.x0 + first,
                                static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
                } else {
                    rows::gather(out, src, texelColumn, image.width, first, last);
                }
                above = {y, first, last, src};
            });
            return;
        }
        const auto uStep = static_cast<double>(2 * nu.perPixel);
        const auto vStep = static_cast<double>(2 * nv.perPixel);
        const rows::TurnedRow turned{texels, static_cast<std::int32_t>(pitch), byArea.half, uStep,
                                     vStep};
        eachSpan(e, hidden, item, [&](int y, int first, int last) {
            std::uint32_t* out = row(y) + e.box.x0;
            if (exact) {
                // Each coordinate's numerator moves by a constant per pixel and is divided
                // afresh, so no pixel waits on the one before it, nor on a carry the branch
                // predictor misses (a texture not turned on screen, one texel row per pixel
                // row, is the case of a row that moves by nothing).
                rows::sampleTurned(out, turned, OddQuotient::odd(nu.at(e, y, first)),
                                   OddQuotient::odd(nv.at(e, y, first)), first, last);
            } else if (nv.perPixel == 0) {
                startTexel(y, first);
                const std::uint32_t* src = texels + tv.q * pitch;
                for (int x = first; x <= last; ++x) {
                    out[x] = src[tu.q];
                    tu.step(e.area);
                }
            } else {
                startTexel(y, first);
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
    const Numerator numerator[4] = {{e, byte(c0, 0), byte(c1, 0), byte(c2, 0)},
                                    {e, byte(c0, 1), byte(c1, 1), byte(c2, 1)},
                                    {e, byte(c0, 2), byte(c1, 2), byte(c2, 2)},
                                    {e, byte(c0, 3), byte(c1, 3), byte(c2, 3)}};
    if (!uniform) {
        for (int k = 0; k < 4; ++k) {
            channel[k].prepare(numerator[k].perPixel, e.byArea);
        }
    }
    const auto fixedR = static_cast<std::uint32_t>(red(c0));
    const auto fixedG = static_cast<std::uint32_t>(green(c0));
    const auto fixedB = static_cast<std::uint32_t>(blue(c0));
    const auto fixedA = static_cast<std::uint32_t>(alpha(c0));
    eachSpan(e, hidden, item, [&](int y, int first, int last) {
        std::uint32_t* out = row(y) + e.box.x0;
        startTexel(y, first);
        if (!uniform) {
            for (int k = 0; k < 4; ++k) {
                channel[k].start(numerator[k].at(e, y, first), e.byArea);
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
    edges::Edges e;
    if (!e.setup(v, region_)) {
        return;
    }
    edges::eachSpan(e, nullptr, 0, [&](int y, int first, int last) {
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
