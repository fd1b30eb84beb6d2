#include "Patterns.h"

#include <algorithm>

namespace platform::desktop {
namespace {

// floor(v) for v >= 0, as the patterns' coordinates are: truncation, which costs less
// than the library's floor.
float floorNonNegative(float v) {
    return static_cast<float>(static_cast<int>(v));
}

// A small integer hash, so the grain is the same on every machine.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float random01(int x, int y, std::uint32_t seed) {
    const auto wx = static_cast<std::uint32_t>((x % kPatternSize + kPatternSize) % kPatternSize);
    const auto wy = static_cast<std::uint32_t>((y % kPatternSize + kPatternSize) % kPatternSize);
    return static_cast<float>(hash(wx, wy, seed) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `cell` pixels that wraps at the pattern size.
float valueNoise(float x, float y, int cell, std::uint32_t seed) {
    const int cells = kPatternSize / cell;
    const float fx = x / static_cast<float>(cell);
    const float fy = y / static_cast<float>(cell);
    const int x0 = static_cast<int>(fx);  // x, y >= 0: truncation is the floor
    const int y0 = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return random01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float sx = tx * tx * (3 - 2 * tx);
    const float sy = ty * ty * (3 - 2 * ty);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Fraction of the pixel's 4 x 4 sub-samples for which inside(u, v) holds, (u, v) in tile
// units: smooth edges without a blur.
template <class Inside>
float coverage(int px, int py, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const float u =
                (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4.0f) / kTilePixels;
            const float v =
                (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4.0f) / kTilePixels;
            hits += inside(u - floorNonNegative(u), v - floorNonNegative(v)) ? 1 : 0;
        }
    }
    return static_cast<float>(hits) / 16.0f;
}

Color asphalt(int x, int y, Color primary, Color secondary) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Broad patches, then grain, then a few light stones.
    const float patches = valueNoise(fx, fy, 32, 11u) * 0.6f + valueNoise(fx, fy, 8, 12u) * 0.4f;
    const float grain = random01(x, y, 13u);
    float shade = (patches - 0.5f) * 0.10f + (grain - 0.5f) * 0.10f;
    Color c{primary.r * (1 + shade), primary.g * (1 + shade), primary.b * (1 + shade), primary.a};
    if (random01(x, y, 14u) > 0.99f) {
        c = mix(c, secondary, 0.35f);
    }
    return c;
}

}  // namespace

bool knownPattern(std::string_view pattern) {
    return pattern == "solid" || pattern == "stripes" || pattern == "checks" || pattern == "dots" ||
           pattern == "asphalt";
}

std::vector<std::uint8_t> patternPixels(std::string_view pattern, Color primary, Color secondary) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kPatternSize * kPatternSize * 4));
    auto put = [&](int x, int y, Color c) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * kPatternSize + static_cast<std::size_t>(x)) * 4;
        // lround(clamp(v) * 255) without the library call: in double the float product plus
        // a half is exact, so truncating it rounds halves away from zero as lround does. The
        // test after the clamp fails only for NaN, which lround takes to 0 as well.
        auto byte = [](float v) {
            const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): exact for these values, as above
            return scaled >= 0.0f ? static_cast<std::uint8_t>(static_cast<double>(scaled) + 0.5)
                                  : std::uint8_t{0};
        };
        out[i] = byte(c.r);
        out[i + 1] = byte(c.g);
        out[i + 2] = byte(c.b);
        out[i + 3] = byte(c.a);
    };
    for (int y = 0; y < kPatternSize; ++y) {
        for (int x = 0; x < kPatternSize; ++x) {
            Color c = primary;
            if (pattern == "stripes") {
                const float t = coverage(x, y, [](float u, float v) {
                    const float d = u + v;
                    return d - floorNonNegative(d) >= 0.5f;
                });
                c = mix(primary, secondary, t);
            } else if (pattern == "checks") {
                const float t =
                    coverage(x, y, [](float u, float v) { return (u < 0.5f) != (v < 0.5f); });
                c = mix(primary, secondary, t);
            } else if (pattern == "dots") {
                const float t = coverage(x, y, [](float u, float v) {
                    const float du = u - 0.5f, dv = v - 0.5f;
                    return du * du + dv * dv < 0.28f * 0.28f;
                });
                c = mix(primary, secondary, t);
            } else if (pattern == "asphalt") {
                c = asphalt(x, y, primary, secondary);
            }
            put(x, y, c);
        }
    }
    return out;
}

}  // namespace platform::desktop
