#pragma once
// SDL's blend of colours with alpha over the frame's pixels, a pixel at a time and, where
// the processor has SSE2 (every x86-64 one does), four at a time: a row of translucent
// colour and a soft edge's row, one colour fading out. Only SoftRaster.cpp draws with these.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KERBSIDE_SOFT_BLEND_SSE2 1
#endif

namespace platform::desktop::blend {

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

/// Lays colour `c` (0xAARRGGBB) over the pixel as SDL does: written as it is when opaque,
/// left alone when clear, else blended.
inline void put(std::uint32_t& px, std::uint32_t c) {
    const std::uint32_t a = c >> 24;
    if (a == 255u) {
        px = c;
    } else if (a != 0u) {
        px = Blend(c).over(px);
    }
}

#if defined(KERBSIDE_SOFT_BLEND_SSE2)
// A row's last few pixels, when it has four or more, as the end of a four that overlaps
// pixels already blended: `four(d)` blends four pixels, and the lanes below `done` (those
// already blended) keep what they hold.
template <class Four>
void overlappingTail(std::uint32_t* out, int done, Four&& four) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i kept = _mm_cmplt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(done));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(kept, d), _mm_andnot_si128(kept, four(d))));
}
#endif

/// out[x] = b.over(out[x]) for x in first..last.
inline void overRow(std::uint32_t* out, const Blend& b, int first, int last) {
#if defined(KERBSIDE_SOFT_BLEND_SSE2)
    if (last - first >= 3) {
        // Each channel widened to 16 bits, where c * keep (at most 255 * 255) fits.
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(static_cast<short>(b.keep));
        const __m128i source = _mm_set1_epi32(static_cast<int>(b.source));
        const auto four = [&](__m128i d) {
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), 8);
            return _mm_add_epi8(_mm_packus_epi16(lo, hi), source);
        };
        int x = first;
        for (; x + 3 <= last; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four(d));
        }
        if (x <= last) {
            overlappingTail(out + last - 3, x - (last - 3), four);
        }
        return;
    }
#endif
    for (int x = first; x <= last; ++x) {
        out[x] = b.over(out[x]);
    }
}

/// A soft edge's row: colour `rgb` (0x00RRGGBB) with alpha floor(n / 2d) at each pixel, n
/// an odd numerator (OddQuotient) that starts at the row's first pixel, moves by `step` a
/// pixel and stays a whole number below 2^52, multiplied by half = 1 / 2d. SDL's scratch
/// surface holds the colour opaque where the alpha is 255, which copies it, and leaves the
/// pixels alone where it is 0.
struct FadeRow {
    std::uint32_t rgb;
    double half;
    double step;
};

inline void fadeRow(std::uint32_t* out, const FadeRow& f, double n, int first, int last) {
#if defined(KERBSIDE_SOFT_BLEND_SSE2)
    if (last - first >= 3) {
        const std::uint32_t opaque = f.rgb | 0xff000000u;
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        const __m128i most = _mm_set1_epi16(255);
        const __m128i colour = _mm_set1_epi32(static_cast<int>(opaque));
        // The source's weight per channel is (c * a) >> 8 with the colour's alpha 255.
        const __m128i channels = _mm_unpacklo_epi8(colour, zero);
        const __m128d half = _mm_set1_pd(f.half);
        const __m128d step2 = _mm_set1_pd(2.0 * f.step);
        const __m128d step4 = _mm_set1_pd(4.0 * f.step);
        // Whole numbers below 2^52 stepped by whole numbers: each lane holds exactly the
        // value the one-pixel loop would reach. n01 holds the four pixels' first two.
        const auto four = [&](__m128i d, __m128d n01) {
            const __m128d n23 = _mm_add_pd(n01, step2);
            const __m128i a = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_mul_pd(n01, half)),
                                                 _mm_cvttpd_epi32(_mm_mul_pd(n23, half)));
            // Each pixel's alpha in all four of its channels' lanes.
            __m128i a16 = _mm_packs_epi32(a, a);
            a16 = _mm_unpacklo_epi16(a16, a16);
            const __m128i aLo = _mm_unpacklo_epi32(a16, a16);
            const __m128i aHi = _mm_unpackhi_epi32(a16, a16);
            const __m128i lo = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(channels, aLo), 8),
                _mm_srli_epi16(
                    _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(most, aLo)), 8));
            const __m128i hi = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(channels, aHi), 8),
                _mm_srli_epi16(
                    _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(most, aHi)), 8));
            const __m128i blended = _mm_packus_epi16(lo, hi);
            const __m128i isFull = _mm_cmpeq_epi32(a, full);
            const __m128i isNone = _mm_cmpeq_epi32(a, zero);
            const __m128i shown =
                _mm_or_si128(_mm_and_si128(isFull, colour), _mm_andnot_si128(isFull, blended));
            return _mm_or_si128(_mm_and_si128(isNone, d), _mm_andnot_si128(isNone, shown));
        };
        const auto pair = [&](int k) { return _mm_set_pd(n + (k + 1) * f.step, n + k * f.step); };
        __m128d n01 = pair(0);
        int x = first;
        for (; x + 3 <= last; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four(d, n01));
            n01 = _mm_add_pd(n01, step4);
        }
        if (x <= last) {
            const int from = last - 3;
            const __m128d tail = pair(from - first);
            overlappingTail(out + from, x - from, [&](__m128i d) { return four(d, tail); });
        }
        return;
    }
#endif
    for (int x = first; x <= last; ++x) {
        const auto a = static_cast<std::uint32_t>(static_cast<std::int64_t>(n * f.half));
        n += f.step;
        put(out[x], f.rgb | a << 24);
    }
}

}  // namespace platform::desktop::blend
