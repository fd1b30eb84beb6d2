#pragma once
// The keys of the content files: scene files, prefab files and the asset table.
//
// The scene loader, the asset loader and every tool that reads or writes these files use
// these constants, so a key is spelt in one place only. docs/content-format.md describes
// what each key holds.

namespace platform::keys {

// --- Scene files --------------------------------------------------------------------------
/// Top level of a scene file: {"scene": "Name", "objects": [ <object>, ... ]}.
inline constexpr const char* kScene = "scene";
inline constexpr const char* kObjects = "objects";

// --- Objects ------------------------------------------------------------------------------
inline constexpr const char* kName = "name";
inline constexpr const char* kTag = "tag";
inline constexpr const char* kActive = "active";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kRotation = "rotation";
inline constexpr const char* kScale = "scale";
inline constexpr const char* kComponents = "components";
inline constexpr const char* kChildren = "children";

/// The tag of an object that names none.
inline constexpr const char* kDefaultTag = "Untagged";

// --- Components ---------------------------------------------------------------------------
inline constexpr const char* kType = "type";
inline constexpr const char* kFields = "fields";
inline constexpr const char* kEnabled = "enabled";

// --- Prefab instances ---------------------------------------------------------------------
inline constexpr const char* kPrefab = "prefab";
inline constexpr const char* kOverride = "override";
/// The folder of prefab files inside the content folder, and their extension.
inline constexpr const char* kPrefabFolder = "prefabs";
inline constexpr const char* kContentExtension = ".json";

// --- Catalogues ---------------------------------------------------------------------------
/// A catalogue file: catalogues/<name>.json holding {"catalogue": "Name", "entries": [...]};
/// "catalogue" is the name for readers, each entry a JSON object.
inline constexpr const char* kCatalogueFolder = "catalogues";
inline constexpr const char* kCatalogue = "catalogue";
inline constexpr const char* kEntries = "entries";
/// A field value from a catalogue: {"$catalogue": "levels", "$key": "info"} is the list of
/// every entry's "info" (the whole entries without "$key").
inline constexpr const char* kCatalogueReference = "$catalogue";
inline constexpr const char* kCatalogueKey = "$key";
/// With "$key": the value an entry without that key stands for ({"$default": ""}).
inline constexpr const char* kCatalogueDefault = "$default";
/// Children made from a catalogue: "childrenFrom": {"catalogue": "levels", "template": ...};
/// the catalogue's name reuses kCatalogue.
inline constexpr const char* kChildrenFrom = "childrenFrom";
inline constexpr const char* kTemplate = "template";
/// "childrenFrom": {..., "buildOnly": "PlayedLevel"}: only the child of the entry that the
/// chooser registered under that name picks is built in full; every other child keeps its
/// name, tag, active flag and pose and stays empty (TypeRegistry::addChildChooser).
inline constexpr const char* kBuildOnly = "buildOnly";
/// "childrenFrom": {..., "groupBy": "set"}: one child per run of consecutive entries with the
/// same text at that key; an entry without it (or with "") joins the run before.
inline constexpr const char* kGroupBy = "groupBy";
/// Inside a template: {"$base": <object>, ...} is <object> with the other keys merged on.
inline constexpr const char* kBase = "$base";
/// Written by the loader on each child it makes from a catalogue ("catalogues/levels.json
/// entry 3"), so that messages about that child name the entry.
inline constexpr const char* kOrigin = "$origin";

// --- Object references --------------------------------------------------------------------
/// "./Child/Grandchild" is relative to the prefab instance root; "." alone is that root.
inline constexpr const char* kRelativeRoot = ".";
inline constexpr const char* kRelativePrefix = "./";

// --- Control bindings ---------------------------------------------------------------------
inline constexpr const char* kTarget = "target";
// The binding's component type reuses kType.
inline constexpr const char* kOperation = "operation";
inline constexpr const char* kArgument = "argument";
/// The engine's own operation on any object: activate or deactivate it.
inline constexpr const char* kGameObjectType = "GameObject";
inline constexpr const char* kSetActiveOperation = "SetActive";

// --- The asset table ----------------------------------------------------------------------
inline constexpr const char* kClips = "clips";
inline constexpr const char* kTextures = "textures";
inline constexpr const char* kSprites = "sprites";
inline constexpr const char* kMaterials = "materials";

inline constexpr const char* kFile = "file";                // clips
inline constexpr const char* kPattern = "pattern";          // textures
inline constexpr const char* kPrimary = "primary";          // textures
inline constexpr const char* kSecondary = "secondary";      // textures
inline constexpr const char* kTile = "tile";                // textures
inline constexpr const char* kColor = "color";              // sprites, materials
inline constexpr const char* kIcon = "icon";                // sprites
inline constexpr const char* kMainTexture = "mainTexture";  // materials

}  // namespace platform::keys
