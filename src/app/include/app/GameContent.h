#pragma once
// Prepares an engine for the game: its assets, its scenes and its behaviour types.
//
// Scenes are the files content/scenes/<Name>.json, registered under <Name>. The scene a
// launch starts in is content/game.json's "firstScene". Every backend and every test that
// runs the real content goes through here, so they all see the same game.

#include <filesystem>
#include <string>

namespace platform {
class Engine;
}

namespace kerbside {

/// Loads the settings, the message catalogues (content/locale/*.po) and the asset tables
/// (content/assets.json, then content/assets/*.json), registers every scene file and the game's
/// behaviours. Throws platform::ContentError, naming the file, when the content is broken.
void setupGame(platform::Engine& engine, const std::filesystem::path& contentDirectory);

}  // namespace kerbside
