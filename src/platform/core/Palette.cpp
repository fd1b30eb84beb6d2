/*
 * Keeps one process-wide colour scheme and, outside the standard one, swaps the colours listed in
 * kSafeFor for their replacements; shown reads the scheme afresh on each call and returns unlisted
 * colours as they are.
 */
#include "platform/core/Palette.h"

#include <array>
#include <atomic>
#include <cmath>
#include <utility>

namespace platform::palette {
namespace {

std::atomic<Scheme> gScheme{Scheme::Standard};

constexpr std::array<std::pair<Color, Color>, 5> kSafeFor{{
    {kAccent, kSafeAccent},
    {kGo, kSafeGo},
    {kDanger, kSafeDanger},
    {kInfo, kSafeInfo},
    {kGold, kSafeGold},
}};

// Content files spell the colours with three decimals, so they match within one 8-bit step.
bool sameHue(Color a, Color b) {
    // Half an 8-bit step, about 0.00196, plus 0.001 for the rounding to three decimals.
    constexpr float kTolerance = 0.5f / 255.0f + 1e-3f;
    return std::fabs(a.r - b.r) <= kTolerance && std::fabs(a.g - b.g) <= kTolerance &&
           std::fabs(a.b - b.b) <= kTolerance;
}

}  // namespace

void setScheme(Scheme scheme) {
    gScheme.store(scheme, std::memory_order_relaxed);
}

Scheme scheme() {
    return gScheme.load(std::memory_order_relaxed);
}

Color shown(Color c) {
    if (scheme() == Scheme::Standard) {
        return c;
    }
    for (const auto& [standard, safe] : kSafeFor) {
        if (sameHue(c, standard)) {
            // Alpha is neither compared nor replaced, so a faded colour keeps its fade.
            return {safe.r, safe.g, safe.b, c.a};
        }
    }
    return c;
}

}  // namespace platform::palette
