/*
 * Builds the scene for driving the edited level from the Speedway scene's JSON. The level's info
 * and layout replace the scene's own levels, buttons bound to GoToHomeScreen are bound to
 * BackToEditor, and an object carrying the EditorTestDrive behaviour is added for them to call.
 * The registered builder fetches the level from its source, makes this text and hands it to the
 * scene loader.
 */
#include "editor/TestDriveScene.h"

#include <stdexcept>

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"

namespace editor {
namespace {

// Every button that would leave for the menu goes back to the editor instead.
void bindHomeToEditor(Json& value) {
    if (value.is_object()) {
        if (value.value("operation", "") == "GoToHomeScreen") {
            value["target"] = "/EditorTestDrive";
            value["type"] = "EditorTestDrive";
            value["operation"] = "BackToEditor";
        }
        // The members are walked after the assignments above, since adding a key during the walk
        // could invalidate the iteration.
        for (auto& [key, member] : value.items()) {
            bindHomeToEditor(member);
        }
    } else if (value.is_array()) {
        for (Json& element : value) {
            bindHomeToEditor(element);
        }
    }
}

}  // namespace

std::string testDriveSceneText(const std::filesystem::path& contentDirectory, const Json& entry) {
    const auto text = platform::readWholeFile(contentDirectory / "scenes" / "Speedway.json");
    if (!text) {
        throw std::runtime_error("scenes/Speedway.json cannot be read");
    }
    Json scene = Json::parse(*text);
    // Info and layout are copies, so the changes below never reach the caller's entry; at() throws
    // when either is missing.
    Json info = entry.at("info");
    info["levelCashReward"] = 0;  // a test drive earns nothing
    Json layout = entry.at("layout");
    layout["name"] = "Level_01";
    layout["active"] = false;
    for (Json& object : scene["objects"]) {
        if (object.value("prefab", "") == "Services") {
            object["override"][""]["GameData"]["allLevelInformation"] = Json::array({info});
        }
        if (object.value("name", "") == "All_Game_Levels") {
            // With childrenFrom gone, the inline layout is the object's only stated source of
            // children.
            object.erase("childrenFrom");
            object["children"] = Json::array({layout});
        }
    }
    bindHomeToEditor(scene);
    Json marker = Json::object();
    // The name must match the "/EditorTestDrive" target that the rebound buttons use.
    marker["name"] = "EditorTestDrive";
    marker["components"] = Json::array({Json{{"type", "EditorTestDrive"}}});
    scene["objects"].push_back(std::move(marker));
    scene["scene"] = kTestDriveScene;
    return scene.dump();
}

void registerTestDriveScene(platform::Engine& engine, TestDriveSource source) {
    engine.scenes().addBuilder(kTestDriveScene, [source](platform::Engine& e) {
        // The source is asked when the builder runs, not at registration, so it can give the level
        // as it is then.
        const std::optional<Json> entry = source ? source(e) : std::nullopt;
        if (!entry) {
            throw platform::ContentError(std::string(kTestDriveScene) +
                                         ": there is no level to test-drive");
        }
        std::string text;
        try {
            text = testDriveSceneText(e.contentDirectory(), *entry);
        } catch (const std::exception& problem) {
            // Read, parse and missing-member errors all leave as ContentError, prefixed with the
            // scene's name.
            throw platform::ContentError(std::string(kTestDriveScene) + ": " + problem.what());
        }
        platform::SceneLoader::buildFromText(e, text, "the level under test");
    });
}

}  // namespace editor
