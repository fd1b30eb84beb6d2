/*
 * Checks that a scene's JSON has the right outer shape, then hands its object list to a
 * SceneBuilder, which creates the objects first and sets their fields second. The entry points
 * differ only in where the JSON comes from: a content file, a text, or a single object wrapped as
 * a scene. They meet in buildScene(), which works only between the engine's beginStaging() and the
 * end of that staging.
 */
#include "platform/core/SceneLoader.h"

#include <stdexcept>

#include "SceneBuilder.h"
#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {

void requireStaging(const Engine& engine) {
    // Outside staging every object would wake before its fields are set.
    if (!engine.staging()) {
        throw std::logic_error("the scene loader builds only while the engine is staging");
    }
}

// The shape checks run before a builder exists, so a malformed scene creates no objects. The
// scene's name is optional, the object list is not.
void buildScene(Engine& engine, const json& scene, const std::string& label) {
    try {
        if (!scene.is_object()) {
            throw ContentError("expected {\"scene\": ..., \"objects\": [...]}, got " +
                               scene.dump());
        }
        checkContentKeys(scene, {keys::kScene, keys::kObjects});
        if (const auto name = scene.find(keys::kScene); name != scene.end() && !name->is_string()) {
            throw ContentError(std::string(keys::kScene) + ": expected a string, got " +
                               name->dump());
        }
        const auto objects = scene.find(keys::kObjects);
        if (objects == scene.end() || !objects->is_array()) {
            throw ContentError(std::string("a scene needs an '") + keys::kObjects + "' list");
        }
    } catch (const ContentError& e) {
        // The checks above don't know the file, so its label is put in front here.
        throw ContentError(label + ": " + e.what());
    }

    SceneBuilder builder(engine);
    builder.addRoots(scene.at(keys::kObjects), label);
    builder.applyFields();
}

}  // namespace

void SceneLoader::build(Engine& engine, const std::filesystem::path& file) {
    requireStaging(engine);
    const std::filesystem::path& content = engine.contentDirectory();
    std::filesystem::path full = file;
    std::string label = file.generic_string();
    if (file.is_relative()) {
        full = content / file;
    } else {
        // Messages name content files from the content folder, never by machine paths.
        const std::filesystem::path relative = file.lexically_relative(content);
        // A file outside the content folder yields a relative path that starts with "..", or an
        // empty one when the two paths share no base. Both fall back to the bare file name.
        const bool inside = !content.empty() && !relative.empty() && *relative.begin() != "..";
        label = inside ? relative.generic_string() : file.filename().generic_string();
    }
    // Held until the build returns, so the document outlives the builder reading it.
    const std::shared_ptr<const json> scene = readSharedContentJson(full, label);
    buildScene(engine, *scene, label);
}

void SceneLoader::buildFromText(Engine& engine, std::string_view text,
                                const std::string& fileLabel) {
    requireStaging(engine);
    buildScene(engine, parseContentFile(text, fileLabel), fileLabel);
}

// Does a full trial build, fields included, so bad values and references are found as well as bad
// keys. The staging is aborted on success and on failure alike.
void SceneLoader::check(Engine& engine, const json& object, const std::string& fileLabel) {
    if (engine.staging()) {
        throw std::logic_error("objects cannot be checked while a scene is being built");
    }
    json scene = json::object();
    scene[keys::kObjects] = json::array({object});
    engine.beginStaging();
    try {
        buildScene(engine, scene, fileLabel);
    } catch (...) {
        engine.abortStaging();
        throw;
    }
    engine.abortStaging();
}

}  // namespace platform
