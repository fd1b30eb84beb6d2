#pragma once
// The scene loader: builds a scene file's objects, prefab instances and catalogue-made
// children into the engine, then sets every field, so references may point forward.
//
// Unknown keys, types and fields are errors. Every problem is a ContentError naming the
// file the bad value is written in, the object's path and, for fields, Type.field; the
// loader stops at the first one and the engine drops everything staged, so a bad file
// never leaves a half-built scene. docs/content-format.md is the format's reference.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace platform {

class Engine;

class SceneLoader {
  public:
    /// Builds a scene file. A relative `file` is taken from the engine's content folder;
    /// messages name it as given (or relative to the content folder, when an absolute
    /// path lies inside it). The engine must be staging (Engine::beginStaging); the
    /// objects stay staged for the caller to commit or abort.
    /// Throws ContentError on any problem, std::logic_error when not staging.
    static void build(Engine& engine, const std::filesystem::path& file);

    /// Builds a scene from its text; `fileLabel` names it in messages. Prefabs are read
    /// from the engine's content folder.
    static void buildFromText(Engine& engine, std::string_view text, const std::string& fileLabel);

    /// Builds one object definition (as a root of a scene file: prefabs, catalogues and
    /// fields included) off-stage, then throws it away, so the caller learns whether it
    /// would load without anything being added or any hook running. Throws ContentError
    /// naming `fileLabel`, std::logic_error while the engine is staging a scene.
    static void check(Engine& engine, const json& object, const std::string& fileLabel);
};

}  // namespace platform
