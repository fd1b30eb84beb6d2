#pragma once
// Row loops of the software rasteriser that gain from wider instructions than x86-64's
// baseline: each has a plain version, and an AVX2 one taken when the processor running
// the game has it (players' machines vary, so this is asked at run time, once).

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KERBSIDE_SOFT_ROWS_AVX2 1
#endif

namespace platform::desktop::rows {

/// out[x] = src[columns[x]] for x in first..last: an upright texture's row, its texel
/// columns worked out once for the triangle. The columns are a linear function's floors, so
/// they only rise or only fall along the row.
inline void gatherPlain(std::uint32_t* out, const std::uint32_t* src, const std::int32_t* columns,
                        int first, int last) {
    for (int x = first; x <= last; ++x) {
        out[x] = src[columns[x]];
    }
}

/// A turned texture's row: pixel k of first..last takes the texel at column floor(u / 2d)
/// and row floor(t / 2d), u and t odd numerators (OddQuotient) that move by uStep and
/// tStep a pixel and are multiplied by half = 1 / 2d.
struct TurnedRow {
    const std::uint32_t* texels;
    std::int32_t pitch;
    double half;
    double uStep;
    double tStep;
};

inline void sampleTurnedPlain(std::uint32_t* out, const TurnedRow& r, double u, double t, int first,
                              int last) {
    for (int x = first; x <= last; ++x) {
        const auto column = static_cast<std::int64_t>(u * r.half);
        const auto row = static_cast<std::int64_t>(t * r.half);
        out[x] = r.texels[row * r.pitch + column];
        u += r.uStep;
        t += r.tStep;
    }
}

#if defined(KERBSIDE_SOFT_ROWS_AVX2)
// Eight pixels' texels. A texture drawn larger than it is (or at its size) puts eight
// pixels' texels within eight neighbouring ones, and one load and a shuffle fetch them
// more cheaply than a gather; the ends' columns bound the rest, as the columns only rise or
// only fall. The load stays inside the row.
__attribute__((target("avx2"))) inline __m256i eightTexels(const std::uint32_t* src,
                                                           const std::int32_t* columns, int width) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
    const std::int32_t lo = std::min(columns[0], columns[7]);
    const std::int32_t hi = std::max(columns[0], columns[7]);
    if (hi - lo <= 7 && lo <= width - 8) {
        const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + lo));
        return _mm256_permutevar8x32_epi32(near, _mm256_sub_epi32(at, _mm256_set1_epi32(lo)));
    }
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), at, sizeof(std::uint32_t));
}

__attribute__((target("avx2"))) inline void gatherAvx2(std::uint32_t* out, const std::uint32_t* src,
                                                       const std::int32_t* columns, int width,
                                                       int first, int last) {
    if (last - first < 7) {
        gatherPlain(out, src, columns, first, last);
        return;
    }
    int x = first;
    for (; x + 7 <= last; x += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            eightTexels(src, columns + x, width));
    }
    // The last few pixels as the end of an eight that overlaps the one before: the pixels
    // written twice get the same texels.
    if (x <= last) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + last - 7),
                            eightTexels(src, columns + last - 7, width));
    }
}

// Four pixels at a time. The numerators stay whole numbers below 2^52, so the lanes'
// u + k uStep are the values the plain loop steps to, and the texel's index fits in 32
// bits as the image's size does.
__attribute__((target("avx2"))) inline void sampleTurnedAvx2(std::uint32_t* out, const TurnedRow& r,
                                                             double u, double t, int first,
                                                             int last) {
    int x = first;
    if (x + 3 <= last) {
        const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
        __m256d us =
            _mm256_add_pd(_mm256_set1_pd(u), _mm256_mul_pd(lanes, _mm256_set1_pd(r.uStep)));
        __m256d ts =
            _mm256_add_pd(_mm256_set1_pd(t), _mm256_mul_pd(lanes, _mm256_set1_pd(r.tStep)));
        const __m256d u4 = _mm256_set1_pd(4.0 * r.uStep);
        const __m256d t4 = _mm256_set1_pd(4.0 * r.tStep);
        const __m256d half = _mm256_set1_pd(r.half);
        const __m128i pitch = _mm_set1_epi32(r.pitch);
        const int* texels = reinterpret_cast<const int*>(r.texels);
        for (; x + 3 <= last; x += 4) {
            const __m128i column = _mm256_cvttpd_epi32(_mm256_mul_pd(us, half));
            const __m128i row = _mm256_cvttpd_epi32(_mm256_mul_pd(ts, half));
            const __m128i at = _mm_add_epi32(_mm_mullo_epi32(row, pitch), column);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_i32gather_epi32(texels, at, sizeof(std::uint32_t)));
            us = _mm256_add_pd(us, u4);
            ts = _mm256_add_pd(ts, t4);
        }
        const int done = x - first;
        u += static_cast<double>(done) * r.uStep;
        t += static_cast<double>(done) * r.tStep;
    }
    sampleTurnedPlain(out, r, u, t, x, last);
}

inline bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

/// gatherPlain's row, src's row holding `width` texels.
inline void gather(std::uint32_t* out, const std::uint32_t* src, const std::int32_t* columns,
                   int width, int first, int last) {
#if defined(KERBSIDE_SOFT_ROWS_AVX2)
    if (hasAvx2()) {
        gatherAvx2(out, src, columns, width, first, last);
        return;
    }
#endif
    gatherPlain(out, src, columns, first, last);
}

inline void sampleTurned(std::uint32_t* out, const TurnedRow& r, double u, double t, int first,
                         int last) {
#if defined(KERBSIDE_SOFT_ROWS_AVX2)
    if (hasAvx2()) {
        sampleTurnedAvx2(out, r, u, t, first, last);
        return;
    }
#endif
    sampleTurnedPlain(out, r, u, t, first, last);
}

}  // namespace platform::desktop::rows
