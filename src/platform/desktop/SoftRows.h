#pragma once
// Row loops of the software rasteriser that gain from wider instructions than x86-64's
// baseline: each has a plain version, and an AVX2 one taken when the processor running
// the game has it (players' machines vary, so this is asked at run time, once).

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KERBSIDE_SOFT_ROWS_AVX2 1
#endif

namespace platform::desktop::rows {

/// out[x] = src[columns[x]] for x in first..last: an upright texture's row, its texel
/// columns worked out once for the triangle.
inline void gatherPlain(std::uint32_t* out, const std::uint32_t* src,
                        const std::int32_t* columns, int first, int last) {
    for (int x = first; x <= last; ++x) {
        out[x] = src[columns[x]];
    }
}

#if defined(KERBSIDE_SOFT_ROWS_AVX2)
__attribute__((target("avx2"))) inline void gatherAvx2(std::uint32_t* out,
                                                        const std::uint32_t* src,
                                                        const std::int32_t* columns, int first,
                                                        int last) {
    int x = first;
    for (; x + 7 <= last; x += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
        const __m256i texels =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), at, sizeof(std::uint32_t));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), texels);
    }
    gatherPlain(out, src, columns, x, last);
}

inline bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

inline void gather(std::uint32_t* out, const std::uint32_t* src, const std::int32_t* columns,
                   int first, int last) {
#if defined(KERBSIDE_SOFT_ROWS_AVX2)
    if (hasAvx2()) {
        gatherAvx2(out, src, columns, first, last);
        return;
    }
#endif
    gatherPlain(out, src, columns, first, last);
}

}  // namespace platform::desktop::rows
