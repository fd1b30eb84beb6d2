#pragma once
// The scene a level is test-driven in: the driving scene "Speedway" with the one level in
// place of the catalogue's. Its outcome saves nothing (no progress, stars, best time or
// best run), it pays no reward, and its home buttons go back to the editor.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/CanonicalJson.h"

namespace platform {
class Engine;
}

namespace editor {

inline constexpr const char* kTestDriveScene = "EditorDrive";
inline constexpr const char* kEditorScene = "Editor";

/// The text of the test-drive scene for one level entry, made from the content folder's
/// scenes/Speedway.json. Throws std::runtime_error when that file cannot be read.
std::string testDriveSceneText(const std::filesystem::path& contentDirectory, const Json& entry);

/// Where the scene takes its level from each time it loads: the level to drive, or nothing
/// when there is none (the load then fails with that reason).
using TestDriveSource = std::function<std::optional<Json>(platform::Engine&)>;

/// Registers the scene kTestDriveScene with the engine.
void registerTestDriveScene(platform::Engine& engine, TestDriveSource source);

}  // namespace editor
