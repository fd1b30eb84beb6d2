#pragma once
// The procedural textures' pixels. Each pattern is drawn once, for kPeriodTiles x
// kPeriodTiles tiles of kTilePixels each, and repeats seamlessly at that period, so the
// renderer maps one texture period onto kPeriodTiles * Texture::tile world units.
//
//   solid    the primary colour
//   stripes  diagonal bands, primary and secondary, one pair per tile (hazard stripes)
//   checks   a two-by-two checkerboard per tile, primary and secondary
//   dots     a secondary dot at the centre of each primary tile
//   asphalt  primary with fine grain and scattered secondary flecks
// An unknown pattern draws as solid.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"

namespace platform::desktop {

inline constexpr int kTilePixels = 64;
inline constexpr int kPeriodTiles = 4;
inline constexpr int kPatternSize = kTilePixels * kPeriodTiles;

/// Whether the renderer knows the pattern by name.
bool knownPattern(std::string_view pattern);

/// kPatternSize x kPatternSize pixels, 4 bytes each in R, G, B, A order, rows top down.
std::vector<std::uint8_t> patternPixels(std::string_view pattern, Color primary, Color secondary);

}  // namespace platform::desktop
