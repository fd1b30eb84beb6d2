/*
 * Fills an engine with the game's settings, translations, types, driving actions, assets and
 * scenes, and ends with the players' own levels. The order carries meaning: types are registered
 * before the asset tables are read, and scene files are added before game.json may name one of
 * them as the first. The optional files and the two scanned folders may be absent, but an asset
 * file that is found and cannot be read, or an unusable game.json, raises ContentError.
 */
#include "app/GameContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameRegistration.h"
#include "data/UserLevels.h"
#include "editor/EditorSession.h"
#include "editor/TestDriveScene.h"
#include "platform/core/AppSettings.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/desktop/DesktopTypes.h"
#include "vehicle/DrivingActions.h"
#include "vehicle/VehicleAutomation.h"

namespace kerbside {
namespace {

// Turns an unreadable file into a ContentError, which runDesktop reports as broken content. The
// message carries the file's name without its folder.
std::string readFile(const std::filesystem::path& file) {
    std::optional<std::string> text = platform::readWholeFile(file);
    if (!text) {
        throw platform::ContentError(file.filename().string() + ": cannot be read");
    }
    return std::move(*text);
}

}  // namespace

void setupGame(platform::Engine& engine, const std::filesystem::path& contentFolder) {
    // Scene files are registered by their full path; a relative content folder would be
    // prefixed twice when the loader reads a relative path from the content folder.
    const std::filesystem::path contentDirectory = std::filesystem::absolute(contentFolder);
    engine.setContentDirectory(contentDirectory);
    engine.settings() = platform::loadAppSettings(contentDirectory);
    engine.translations().loadFolder(contentDirectory / "locale");
    platform::registerVehicleTypes(engine.types());
    platform::addDrivingActions(engine.bindings());
    platform::registerDesktopTypes(engine.types());
    registerGameBehaviours(engine.types());

    // assets.json, then every table in assets/, in name order.
    std::vector<std::filesystem::path> assetFiles;
    if (std::filesystem::exists(contentDirectory / "assets.json")) {
        assetFiles.push_back(contentDirectory / "assets.json");
    }
    // With an error_code, a missing assets/ folder gives an iterator that is already at its end,
    // so there are simply no tables. Without it the constructor would throw.
    std::error_code assetsError;
    std::vector<std::filesystem::path> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(contentDirectory / "assets", assetsError)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            tables.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order; sorting makes the load order the same on each
    // machine. assets.json is already in assetFiles and stays ahead of the tables.
    std::sort(tables.begin(), tables.end());
    assetFiles.insert(assetFiles.end(), tables.begin(), tables.end());
    for (const auto& file : assetFiles) {
        engine.assets().loadFromJson(readFile(file),
                                     std::filesystem::relative(file, contentDirectory).string());
    }

    std::vector<std::filesystem::path> sceneFiles;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDirectory / "scenes", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            sceneFiles.push_back(entry.path());
        }
    }
    std::sort(sceneFiles.begin(), sceneFiles.end());
    for (const auto& file : sceneFiles) {
        // The scene's name is the file name without its extension: scenes/Menu.json becomes
        // "Menu", the form that --scene and firstScene use.
        engine.scenes().addFile(file.stem().string(), file);
    }
    // The editor's test drive: the level the editor's session hands over.
    editor::registerTestDriveScene(engine, [](platform::Engine& e) -> std::optional<editor::Json> {
        // Looked up at each call instead of being captured, so no pointer to a session is kept.
        // With no session in the engine there is no level to hand over.
        const auto* session = e.findObjectOfType<EditorSession>();
        return session != nullptr ? session->testDrive : std::nullopt;
    });

    const auto gameFile = contentDirectory / "game.json";
    if (std::filesystem::exists(gameFile)) {
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object. It therefore ends in the same error as a missing firstScene.
        const auto game = nlohmann::json::parse(readFile(gameFile), nullptr, false);
        if (!game.is_object() || !game.contains("firstScene") || !game["firstScene"].is_string()) {
            throw platform::ContentError("game.json: needs a \"firstScene\" string");
        }
        const std::string first = game["firstScene"].get<std::string>();
        // Works only after the loop above has added the scene files; earlier, each name would be
        // refused.
        if (!engine.scenes().contains(first)) {
            throw platform::ContentError("game.json: firstScene '" + first +
                                         "' is not a file in scenes/");
        }
        engine.scenes().setFirstScene(first);
    }
    // The players' own levels in the data folder join the levels catalogue from the start.
    UserLevels::reload(engine);
}

}  // namespace kerbside
