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
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "CatalogueExpansion.h"
#include "platform/core/TypeRegistry.h"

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
    //
    // Values and file names are pointers: the documents they sit in and the interned labels
    // live as long as the builder, so noting a field copies nothing.
    struct Assignment {
        const FieldInfo* field;
        const json* value;
        const std::string* file;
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

    // Where a node is being built. Its place for messages ("/Parent/<children[2]>") is
    // spelled out only when a message needs it (slotOf), since most nodes never get one.
    struct Site {
        GameObject* parent = nullptr;
        const std::string* file = nullptr;  // the file the node is written in (interned)
        std::size_t index = 0;  // in the file's "objects" (no parent) or the parent's "children"
        const json* instance = nullptr;      // the prefab instance this tree is built for
        const Site* instanceSite = nullptr;  // where that instance stands (an enclosing site)
        GameObject* fileRoot = nullptr;      // root of the prefab instance `file` builds, or null
        bool startsInstance = false;         // the node is the root of a prefab file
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
                           const std::string*& label);
    /// The label kept for the builder's lifetime, so sites and assignments can point at it.
    const std::string& intern(std::string label);

    /// The object's path among this file's roots.
    std::string pathOf(const GameObject& object) const;
    /// Where a node's object will be, for messages before it exists.
    std::string placeOfNode(const json& node, const Site& site) const;
    /// The site's own place: "/<objects[2]>", "/Parent/<children[2]>" or where the prefab
    /// instance it builds stands.
    std::string slotOf(const Site& site) const;
    /// "file: /Object/Path: what".
    static ContentError error(const std::string& file, const std::string& objectPath,
                              const std::string& what);

    Engine& engine_;
    std::unique_ptr<Context> context_;
    std::vector<GameObject*> roots_;
    std::deque<Built> built_;  // creation order; a deque so references stay valid
    std::unordered_map<const GameObject*, Built*> byObject_;
    CatalogueExpansion catalogues_;        // catalogues read during this load
    std::deque<json> documents_;           // the expanded scene files being built
    std::set<std::string> labels_;         // file labels that sites and assignments name
    std::map<std::string, json> prefabs_;  // parsed and expanded prefab files by name
    // The prefab files read, kept while their expanded trees lend lists from them.
    std::vector<std::shared_ptr<const json>> prefabFiles_;
    std::vector<std::string> expanding_;  // prefabs being expanded, outermost first
};

}  // namespace platform
