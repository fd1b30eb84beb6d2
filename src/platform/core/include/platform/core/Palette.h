#pragma once
// Kerbside's look: the shared colours, type scale and corner radii.
//
// Every screen, the desktop renderer's own drawing (controls, test ads) and the content
// files use these values, so the game reads as one product. docs/desktop.md lists each
// colour with its use and its [r, g, b, a] spelling, for content authors to copy.

#include "platform/core/Math.h"

namespace platform::palette {

inline constexpr Color kBackground{0.059f, 0.094f, 0.173f, 1.0f};     // #0F182C
inline constexpr Color kSurface{0.106f, 0.157f, 0.259f, 1.0f};        // #1B2842
inline constexpr Color kSurfaceRaised{0.157f, 0.220f, 0.341f, 1.0f};  // #283857
inline constexpr Color kOutline{0.251f, 0.325f, 0.463f, 1.0f};        // #405376
inline constexpr Color kAccent{1.0f, 0.541f, 0.122f, 1.0f};           // #FF8A1F
inline constexpr Color kGo{0.180f, 0.780f, 0.420f, 1.0f};             // #2EC76B
inline constexpr Color kDanger{0.933f, 0.275f, 0.282f, 1.0f};         // #EE4648
inline constexpr Color kInfo{0.231f, 0.525f, 0.973f, 1.0f};           // #3B86F8
inline constexpr Color kGold{1.0f, 0.788f, 0.251f, 1.0f};             // #FFC940
inline constexpr Color kTextPrimary{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextSecondary{0.659f, 0.722f, 0.831f, 1.0f};  // #A8B8D4
inline constexpr Color kDisabled{0.349f, 0.396f, 0.490f, 1.0f};       // #59657D
inline constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.40f};
inline constexpr Color kAsphalt{0.204f, 0.220f, 0.251f, 1.0f};     // #343840
inline constexpr Color kPaintWhite{0.953f, 0.953f, 0.941f, 1.0f};  // #F3F3F0
inline constexpr Color kPaintYellow{1.0f, 0.820f, 0.247f, 1.0f};   // #FFD13F

// Type scale, reference pixels.
inline constexpr float kTitleSize = 56.0f;
inline constexpr float kHeadingSize = 40.0f;
inline constexpr float kBodySize = 28.0f;
inline constexpr float kCaptionSize = 20.0f;

// Corner radii, reference pixels.
inline constexpr float kPanelRadius = 24.0f;
inline constexpr float kButtonRadius = 18.0f;

// The colour-blind-safe set (after Okabe and Ito): the colours that carry a meaning, good
// against bad above all, differ in hue along blue-orange and in lightness, never only along
// red-green. Each one stands in for the standard colour of the same name.
inline constexpr Color kSafeAccent{0.902f, 0.624f, 0.0f, 1.0f};  // #E69F00 orange
inline constexpr Color kSafeGo{0.337f, 0.706f, 0.914f, 1.0f};    // #56B4E9 sky blue
inline constexpr Color kSafeDanger{0.835f, 0.369f, 0.0f, 1.0f};  // #D55E00 vermillion
inline constexpr Color kSafeInfo{0.0f, 0.447f, 0.698f, 1.0f};    // #0072B2 blue
inline constexpr Color kSafeGold{0.941f, 0.894f, 0.259f, 1.0f};  // #F0E442 yellow

/// Which set of colours the renderer shows. One choice for the whole process, read by the
/// desktop renderer and the screenshots on every draw; the game sets it from the player's
/// saved choice. Standard until set.
enum class Scheme { Standard, ColourBlindSafe };
void setScheme(Scheme scheme);
Scheme scheme();

/// The colour to draw for `c` in the scheme in force: under ColourBlindSafe each colour of
/// the standard set that carries a meaning (kAccent, kGo, kDanger, kInfo, kGold, matched
/// within about one 8-bit step per channel, any alpha) becomes its kSafe counterpart with
/// the same alpha; every other colour, and every colour under Standard, is drawn as it is.
/// Content colours are mapped too, so a scene file that spells a palette colour follows.
Color shown(Color c);

/// The colour a control takes under the pointer: a little lighter.
inline Color hovered(Color c) {
    return {c.r + (1.0f - c.r) * 0.12f, c.g + (1.0f - c.g) * 0.12f, c.b + (1.0f - c.b) * 0.12f,
            c.a};
}

/// The colour of a control held down: a little darker.
inline Color pressed(Color c) {
    return {c.r * 0.80f, c.g * 0.80f, c.b * 0.80f, c.a};
}

/// A control that cannot be pressed: its colour pulled towards the disabled grey.
inline Color dimmed(Color c) {
    const float k = 0.85f;
    return {c.r + (kDisabled.r - c.r) * k, c.g + (kDisabled.g - c.g) * k,
            c.b + (kDisabled.b - c.b) * k, c.a};
}

/// Component-wise product (tints).
inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform::palette
