// The prefab side of the scene builder: expanding {"prefab": "Name"} nodes, applying an
// instance's overrides and the children it adds.

#include <algorithm>
#include <filesystem>

#include "CatalogueExpansion.h"
#include "SceneBuilder.h"
#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPaths.h"

namespace platform {

// The prefab's own tree is built first, then the overrides go on, then the added children. An
// override path is therefore looked up before this node's children are added. The checks at the
// top run before any object is built, so a bad node leaves nothing behind.
GameObject* SceneBuilder::buildInstance(const json& node, const Site& site,
                                        std::vector<RootSettings>& root) {
    std::string name;
    try {
        checkContentKeys(
            node, {keys::kPrefab, keys::kName, keys::kTag, keys::kActive, keys::kPosition,
                   keys::kRotation, keys::kScale, keys::kOverride, keys::kChildren, keys::kOrigin});
        const json& prefab = node.at(keys::kPrefab);
        if (!prefab.is_string() || !validContentName(prefab.get<std::string>())) {
            throw ContentError(std::string(keys::kPrefab) + ": expected a prefab name, got " +
                               prefab.dump());
        }
        name = prefab.get<std::string>();
        // expanding_ is the stack of prefabs being built around this node. With A and B on it and
        // A requested again, the chain starts at the first A and the message reads "prefab cycle:
        // A -> B -> A". Using one prefab twice side by side is no cycle, because its name is
        // popped after each build.
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
            std::string chain;
            for (auto it = std::find(expanding_.begin(), expanding_.end(), name);
                 it != expanding_.end(); ++it) {
                chain += *it + " -> ";
            }
            throw ContentError("prefab cycle: " + chain + name);
        }
    } catch (const ContentError& e) {
        // The checks above don't know where the node stands, so the file and the place in it are
        // added here.
        throw error(*site.file, placeOfNode(node, site), e.what());
    }

    const std::string* label = nullptr;
    const json& tree = prefabTree(name, node, site, label);

    // Everything not set below carries over from the outer site. The file becomes the prefab's,
    // because the tree was written there, while instance and instanceSite lead back to the node
    // that asked for it. Both are plain pointers to this call's arguments, so inner must not be
    // kept after the call.
    Site inner = site;
    inner.file = label;
    inner.instance = &node;
    inner.instanceSite = &site;
    inner.startsInstance = true;
    // Both pushes must come before buildNode, which needs to see them when the tree holds further
    // prefab nodes, and both are undone before the overrides and children are handled.
    expanding_.push_back(name);
    root.push_back({&node, site.file});
    GameObject* object = buildNode(tree, inner, root);
    root.pop_back();
    expanding_.pop_back();

    // The overrides and added children are written in site.file: its relative paths start
    // from the root of the instance that file builds, which is this object when the node
    // is itself the root of a prefab file.
    GameObject* fileRoot = site.startsInstance ? object : site.fileRoot;
    if (const auto overrides = node.find(keys::kOverride); overrides != node.end()) {
        applyOverrides(*object, *overrides, *site.file, fileRoot, name);
    }
    if (const auto children = node.find(keys::kChildren); children != node.end()) {
        addChildren(*object, *children, *site.file, fileRoot);
    }
    return object;
}

// The result refers to the entry inside prefabs_. The caller holds it while nested prefabs may add
// entries, so the container must keep its elements in place when it grows.
const json& SceneBuilder::prefabTree(const std::string& name, const json& node, const Site& site,
                                     const std::string*& label) {
    // Set before the cache lookup so that the caller gets a label on a hit as well. It points to
    // the interned string, not to a local.
    label = &intern(std::string(keys::kPrefabFolder) + "/" + name + keys::kContentExtension);
    if (const auto it = prefabs_.find(name); it != prefabs_.end()) {
        return it->second;
    }
    const std::string& file = *site.file;
    const std::string where = placeOfNode(node, site);
    const std::filesystem::path path =
        engine_.contentDirectory() / keys::kPrefabFolder / (name + keys::kContentExtension);
    if (!std::filesystem::is_regular_file(path)) {
        throw error(file, where, "no prefab '" + name + "' (" + *label + ")");
    }
    // Expanded once, where the first instance stands: that place names the prefab's objects
    // in messages about its catalogue content. An unnamed instance takes the root's name.
    const std::shared_ptr<const json> read = readSharedContentJson(path, *label);
    const std::string place = node.contains(keys::kName) ? where : placeOfNode(*read, site);
    prefabFiles_.push_back(read);
    json tree = catalogues_.expand(*read, *label, place);
    return prefabs_.emplace(name, std::move(tree)).first->second;
}

// Values are not applied to components here; each field is handed to noteField for a component
// that is still pending. The walk goes from path to type to field and throws at the first key that
// matches nothing.
void SceneBuilder::applyOverrides(GameObject& root, const json& overrides, const std::string& file,
                                  GameObject* fileRoot, const std::string& prefab) {
    const std::string label = keys::kOverride;
    if (!overrides.is_object()) {
        throw error(file, pathOf(root),
                    label + ": expected {\"path\": {\"Type\": {...}}}, got " + overrides.dump());
    }
    for (auto byPath = overrides.begin(); byPath != overrides.end(); ++byPath) {
        GameObject* target = paths::findBelow(root, byPath.key());
        if (target == nullptr) {
            throw error(file, pathOf(root),
                        label + ": prefab " + prefab + " has no object at '" + byPath.key() + "'");
        }
        if (!byPath->is_object()) {
            throw error(file, pathOf(*target),
                        label + ": expected {\"Type\": {...}}, got " + byPath->dump());
        }
        // Pending components are found by object, so at() throws if the target has no entry in
        // byObject_.
        Built& built = *byObject_.at(target);
        for (auto byType = byPath->begin(); byType != byPath->end(); ++byType) {
            // "Type" or "Type[k]": the k-th component of that type.
            paths::Step step;
            PendingComponent* pending = nullptr;
            if (paths::parseStep(byType.key(), step)) {
                int seen = 0;
                // Only components of the named type are counted, because seen++ runs after the
                // name has matched. For "A[1]" on the list A, B, A, the first A compares 0 with 1,
                // B is passed over, and the second A compares 1 with 1 and is taken.
                for (PendingComponent& c : built.components) {
                    if (c.type->name == step.name && seen++ == step.index) {
                        pending = &c;
                        break;
                    }
                }
            }
            // A key that does not parse and an index past the last component of that type both end
            // up here.
            if (pending == nullptr) {
                throw error(file, pathOf(*target),
                            label + ": no " + byType.key() + " component to override");
            }
            if (!byType->is_object()) {
                throw error(file, pathOf(*target),
                            label + ": " + byType.key() + ": expected an object of fields, got " +
                                byType->dump());
            }
            for (auto f = byType->begin(); f != byType->end(); ++f) {
                noteField(*pending, f.key(), f.value(), file, fileRoot, *target);
            }
        }
    }
}

}  // namespace platform
