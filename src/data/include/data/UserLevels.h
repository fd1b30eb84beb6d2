#pragma once
// Players' own levels: every `*.json` file in the data folder's "levels" folder holds one
// level, written exactly as an entry of content/catalogues/levels.json ("info", "layout",
// optionally "waypoints" and "parkGear"). They follow the built-in levels, sorted by file
// name, as a final level set "My levels": the levels catalogue gains them as entries, so the
// driving scene's layouts, the level buttons and GameData line up with them as with any
// level. They are never locked, they save their stars and best time under keys made from the
// file name (GameKeys::UserLevelStarsKey) and never touch LevelCompletedByPlayer.
//
// A file that cannot be played (not JSON, a field missing or of the wrong kind, a layout
// that would not build) is left out with a message naming the file and the field, logged
// and shown to the player; every other file still loads.
//
// One set of players' levels per process: the last reload()'s. Scenes loaded after a reload
// see it; a scene already loaded keeps the levels it was built with. The level index of a
// file is known once a scene has been built from the levels catalogue since the game
// started (every scene holding the Services prefab is).
//
// For a level editor saving into the folder: write the file whole (platform/core/
// AtomicFile.h), then prepareTestDrive(engine, "name.json") and load "Speedway".

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Tr.h"

namespace platform {
class Engine;
class TypeRegistry;
}  // namespace platform

class UserLevels {
  public:
    /// The folder below the data folder, and the title of their level set.
    static constexpr const char* kFolderName = "levels";
    static constexpr const char* kSetTitle = platform::tr("My levels");

    struct Problem {
        std::string file;     ///< the file's name, "tight.json"
        std::string message;  ///< "levels/tight.json: info.levelTitle: expected a string, got 3"
    };

    /// The data folder's "levels" folder; empty when the game keeps no files.
    static std::filesystem::path folder(const platform::Engine& engine);

    /// Reads the folder again and checks every file, building each layout off-stage. Files
    /// that fail are left out; their problems are logged, put up as the message to the
    /// player when they differ from the last ones shown, and returned. Call between scene
    /// loads, never while a scene is being built.
    static std::vector<Problem> reload(platform::Engine& engine);

    /// The files loaded by the last reload, in level order.
    static const std::vector<std::string>& files();
    /// The problems of the last reload.
    static const std::vector<Problem>& problems();

    /// The level index of a loaded file's level, or -1 (not loaded, or no scene built yet).
    static int levelIndexOf(const std::string& fileName);
    /// The file of the players' level at that index, or "" for a built-in level or none.
    static std::string fileOf(int levelIndex);
    static bool isUserLevel(int levelIndex) { return !fileOf(levelIndex).empty(); }

    /// A test drive of one file: reloads the folder and saves its level as the one to play
    /// (LastLevelSelectedIndex). Returns its level index, or -1 when the file did not load
    /// (problems() says why). The caller then loads "Speedway".
    static int prepareTestDrive(platform::Engine& engine, const std::string& fileName);

    /// Makes the levels catalogue gain the loaded files as entries. Part of the game's
    /// registration (registerDataTypes).
    static void registerWith(platform::TypeRegistry& types);

    /// Forgets every loaded level (as a reload of an empty folder would).
    static void clear();
};
