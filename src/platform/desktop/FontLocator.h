#pragma once
// Finds the game's fonts through fontconfig.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::desktop {

/// The font file of `family` in the given weight, or nothing when fontconfig has no face
/// of that family (it would otherwise offer a look-alike, which the game does not use).
std::optional<std::filesystem::path> locateFont(const std::string& family, bool bold);

}  // namespace platform::desktop
