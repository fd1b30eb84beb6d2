#pragma once
// Which folder the game reads its content from, and the icon installed beside it.
//
// The --content-dir folder when one is given. Otherwise the content installed beside the
// program (share/kerbside next to bin/, so an installed game runs from any working
// directory and any prefix it was moved to), then the folder the build was configured with
// (KERBSIDE_CONTENT_DIR; the source tree's content/ by default).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

struct ContentSearch {
    /// The content folder; nothing when no candidate holds a game.
    std::optional<std::filesystem::path> found;
    /// Every folder looked at, in order.
    std::vector<std::filesystem::path> tried;
};

/// True when `folder` holds a game's content: a scenes/ folder.
bool holdsContent(const std::filesystem::path& folder);

/// Finds the content: `given` alone when there is one, else `programFolder /
/// installedFromProgram`, then `configured`. Empty candidates are skipped.
ContentSearch findContent(const std::optional<std::string>& given,
                          const std::filesystem::path& programFolder,
                          const std::filesystem::path& installedFromProgram,
                          const std::filesystem::path& configured);

/// The sentence for a search that found nothing: each folder tried and what it lacks.
std::string missingContentMessage(const ContentSearch& search);

/// The game's icon as the install put it beside the content (the hicolor theme under the
/// same data folder), else `fallback`; empty when neither exists.
std::filesystem::path findIcon(const std::filesystem::path& contentFolder,
                               const std::string& iconName, const std::filesystem::path& fallback);

}  // namespace kerbside
