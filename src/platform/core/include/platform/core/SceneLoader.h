#pragma once
// The scene loader: builds a scene file's objects into the engine.
//
// A scene file (docs/content-format.md has the full reference):
//
//   {"scene": "Speedway",
//    "objects": [
//      {"name": "Levels", "children": [ ... ]},
//      {"name": "Player", "tag": "Player", "active": true,
//       "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [
//         {"type": "RigidBody", "fields": {"bodyType": "dynamic", "mass": 1200}},
//         {"type": "CarController", "enabled": false, "fields": {"camera": "/Camera"}}],
//       "children": [ ... ]},
//      {"prefab": "ParkingSpot", "name": "Spot_2", "position": [6, 0, 0],
//       "override": {"": {"ParkingSpot": {"index": 2}}, "Sign": {"SpriteRenderer": {...}}},
//       "children": [ ... ]}]}
//
// Objects. "name" is required and may not contain '/'; "tag" defaults to "Untagged",
// "active" to true; "position", "rotation" (Euler degrees) and "scale" are local to the
// parent. Any other key is an error, to catch typos.
//
// Components. "type" is a registered type name; "fields" sets registered fields (unknown
// and read-only fields are errors); "enabled" defaults to true. An object may carry
// several components of one type (two colliders, say); they keep the file's order.
//
// Prefabs. {"prefab": "Name"} builds prefabs/Name.json (one object tree, itself possibly
// an instance of another prefab) where it stands. The instance may set name, tag, active,
// position, rotation and scale of the prefab's root, add "children" under the root, and
// override fields: "override" maps a path below the prefab root ("" is the root, "A/B[1]"
// as in object paths) to {"TypeName": {"field": value}}; "TypeName[k]" picks the k-th
// component of that type (the first without it). An override replaces the prefab's
// value; the prefab's own value is never read. Prefabs nest; a prefab that contains
// itself, directly or not, is an error.
//
// Catalogues. catalogues/<name>.json holds {"entries": [...]}. A field value
// {"$catalogue": "levels", "$key": "info"} is the list of every entry's "info";
// "childrenFrom": {"catalogue": ..., "template": ...} adds one child per entry after
// "children". Files are expanded before building (core/CatalogueExpansion.h).
//
// References. A field that refers to an object or a component holds a path: "/A/B[2]/C"
// from the scene's root objects, with the rules of Engine::findByPath, or "./B/C" from
// the root of the prefab the path is written in ("." is that root itself). So inside
// prefabs/Car.json "./Body" is the Body of this Car instance, also when the path is
// written in an override or an added child of a prefab nested in Car.json; a relative
// path in a scene file is an error. Every object of the scene exists before the first
// field is set, so references may point forward. A path reaches only this scene's
// objects, not persistent objects of an earlier one.
//
// Errors. Every problem is a ContentError whose message names the file the bad value is
// written in, the object's path in the scene and, for fields, Type.field:
//   scenes/Speedway.json: /Levels/Level_03/EndPoint: LevelComplete.registry: no object
//   at path '/Vehicles'
// File names in messages are relative to the content folder. The loader stops at the
// first error; the engine then drops everything staged, so a bad file never leaves a
// half-built scene.

#include <filesystem>
#include <string>
#include <string_view>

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
};

}  // namespace platform
