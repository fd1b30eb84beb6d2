/*
 * Places user levels in "levels" under the data directory; without one, the path is empty.
 */
#include "editor/UserLevelFolder.h"

#include "platform/core/Engine.h"

namespace editor {

std::filesystem::path userLevelsFolder(const platform::Engine& engine) {
    if (engine.dataDirectory().empty()) {
        return {};
    }
    return engine.dataDirectory() / "levels";
}

}  // namespace editor
