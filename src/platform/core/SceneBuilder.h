#pragma once
// The scene loader's working state: builds object trees from scene and prefab JSON, then
// sets their fields. See platform/SceneLoader.h for the format and the rules.
//
// Each file (the scene, then each prefab when first used) first goes through the
// catalogue expansion (CatalogueExpansion.h), a JSON-to-JSON pass that replaces catalogue
// references and "childrenFrom". Building then takes two passes so that references can
// point anywhere in the file:
//   1. addRoots(): creates the objects and their components, expands prefabs and checks
//      every key, type and field name. Field values are only noted.
//   2. applyFields(): sets the noted values, resolving references against the objects
//      that now all exist.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueExpansion.h"
#include "platform/TypeRegistry.h"

namespace platform {

class Engine;
class GameObject;
class Component;

class SceneBuilder {
  public:
    explicit SceneBuilder(Engine& engine);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Pass 1 for a scene file's root object list, written in `file`.
    void addRoots(const json& objects, const std::string& file);
    /// Pass 2.
    void applyFields();

  private:
    class Context;

    // A field value noted in pass 1, with the file it is written in (for messages) and
    // the root that file's relative paths start from.
    struct Assignment {
        const FieldInfo* field;
        json value;
        std::string file;
        GameObject* relativeRoot;
    };
    struct PendingComponent {
        Component* component;
        const TypeInfo* type;
        std::vector<Assignment> fields;
    };
    struct Built {
        GameObject* object;
        GameObject* fileRoot;  // root of the prefab instance its node is written in, or null
        std::vector<PendingComponent> components;
    };

    // Where a node is being built.
    struct Site {
        GameObject* parent = nullptr;
        std::string file;                // the file the node is written in
        std::string slot;                // "/Parent/<children[2]>": its place, for messages
        GameObject* fileRoot = nullptr;  // root of the prefab instance `file` builds, or null
        bool startsInstance = false;     // the node is the root of a prefab file
    };
    // A prefab instance's settings for the root of the tree it expands to.
    struct RootSettings {
        const json* node;
        const std::string* file;
    };

    GameObject* buildNode(const json& node, const Site& site, std::vector<RootSettings>& root);
    GameObject* buildObject(const json& node, const Site& site,
                            const std::vector<RootSettings>& root);
    GameObject* buildInstance(const json& node, const Site& site, std::vector<RootSettings>& root);
    void applyPose(GameObject& object, const json& node, const std::string& file, bool allowName);
    void addComponents(Built& built, const json& list, const std::string& file);
    void addChildren(GameObject& parent, const json& list, const std::string& file,
                     GameObject* fileRoot);
    void applyOverrides(GameObject& root, const json& overrides, const std::string& file,
                        GameObject* fileRoot, const std::string& prefab);
    void noteField(PendingComponent& pending, const std::string& fieldName, const json& value,
                   const std::string& file, GameObject* fileRoot, const GameObject& object);
    /// The prefab's tree, read and expanded on first use; `node` is the instance placing it
    /// at `site`. Sets `label` to the prefab file's name for messages.
    const json& prefabTree(const std::string& name, const json& node, const Site& site,
                           std::string& label);

    /// The object's path among this file's roots.
    std::string pathOf(const GameObject& object) const;
    /// Where a node's object will be, for messages before it exists.
    std::string placeOfNode(const json& node, const Site& site) const;
    /// "file: /Object/Path: what".
    static ContentError error(const std::string& file, const std::string& objectPath,
                              const std::string& what);

    Engine& engine_;
    std::unique_ptr<Context> context_;
    std::vector<GameObject*> roots_;
    std::deque<Built> built_;  // creation order; a deque so references stay valid
    std::map<const GameObject*, Built*> byObject_;
    CatalogueExpansion catalogues_;        // catalogues read during this load
    std::map<std::string, json> prefabs_;  // parsed and expanded prefab files by name
    std::vector<std::string> expanding_;   // prefabs being expanded, outermost first
};

}  // namespace platform
