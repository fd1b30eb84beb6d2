#pragma once
// Where the player's own levels are kept: the data folder's `levels/` folder, one level a
// file. The one place the editor learns it, so the game's own list of the player's levels
// and the editor cannot disagree.

#include <filesystem>

namespace platform {
class Engine;
}

namespace editor {

/// `<data folder>/levels`, or an empty path when the game keeps no files (no data folder).
std::filesystem::path userLevelsFolder(const platform::Engine& engine);

}  // namespace editor
