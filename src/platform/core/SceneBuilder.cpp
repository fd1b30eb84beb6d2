/*
 * Builds game objects from scene JSON in two phases. addRoots() expands the catalogue entries,
 * then walks each tree through buildNode(), which hands prefab nodes to buildInstance() and plain
 * ones to buildObject(). Objects are created, posed and given components on the way, but component
 * field values are only noted as assignments. applyFields() sets them afterwards, so it must run
 * once the roots are in, when a field can refer to an object built later than its own. The
 * assignments point into documents_ and labels_, which therefore have to stay alive and unmoved
 * until then.
 */
#include "SceneBuilder.h"

#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPaths.h"

namespace platform {

// Resolves references for the fields being set: absolute paths among the scene's roots,
// relative ones from the root of the prefab instance the value was written for.
class SceneBuilder::Context : public FieldContext {
  public:
    Context(Engine& engine, const std::vector<GameObject*>& roots)
        : engine_(engine), roots_(roots) {}

    // applyFields() calls this before each assignment. While the root is null, a relative path is
    // refused with an error.
    void setRelativeRoot(GameObject* root) { relativeRoot_ = root; }

    GameObject* resolveObject(std::string_view path) override {
        const bool relative =
            path == keys::kRelativeRoot || path.starts_with(keys::kRelativePrefix);
        if (!relative) {
            return paths::findAbsolute(roots_, path);
        }
        if (relativeRoot_ == nullptr) {
            throw ContentError("relative path '" + std::string(path) + "' outside a prefab file");
        }
        // The root itself has no path below it, so it cannot go through findBelow() and is
        // answered here.
        if (path == keys::kRelativeRoot) {
            return relativeRoot_;
        }
        return paths::findBelow(*relativeRoot_,
                                path.substr(std::string_view(keys::kRelativePrefix).size()));
    }
    std::string pathOf(const GameObject* object) const override {
        return object == nullptr ? std::string() : paths::absolutePath(*object, roots_);
    }
    AssetLibrary& assets() override { return engine_.assets(); }
    const TypeRegistry& types() const override { return engine_.types(); }

  private:
    Engine& engine_;
    // A reference to the builder's own list and not a copy: the list is still empty when the
    // context is made, and lookups must see the roots added since.
    const std::vector<GameObject*>& roots_;
    GameObject* relativeRoot_ = nullptr;
};

namespace {

// How deeply objects may sit below a root, prefab instances in prefabs counted as levels
// too: building, activating and destroying walk the tree recursively.
constexpr std::size_t kMaxObjectNesting = 128;

// How far an object may be put: far past any level, and well short of where the physics
// loses its footing (metres, degrees, factors).
constexpr NumberRange kPositionRange{-1e5, 1e5};
constexpr NumberRange kRotationRange{-1e5, 1e5};
constexpr NumberRange kScaleRange{-1e4, 1e4};

// Stands in for a path in messages about a root without a usable name; index 1 gives "/<", the
// objects key, then "[1]>".
std::string rootSlot(std::size_t index) {
    return "/<" + std::string(keys::kObjects) + "[" + std::to_string(index) + "]>";
}

// The name a node gives its object, when it gives a usable one.
const std::string* nodeName(const json& node) {
    // The name is not validated here: an empty string or one with a '/' comes back as written.
    // checkName() is what refuses those.
    const auto name = node.find(keys::kName);
    return name != node.end() && name->is_string() ? &name->get_ref<const std::string&>() : nullptr;
}

// A '/' is refused because it separates the names in an object path: an object called "a/b" could
// not be told from "b" below "a".
void checkName(const json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        throw ContentError("expected a non-empty string, got " + value.dump());
    }
    if (value.get_ref<const std::string&>().find('/') != std::string::npos) {
        throw ContentError("a name may not contain '/': " + value.dump());
    }
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine)
    : engine_(engine),
      context_(std::make_unique<Context>(engine, roots_)),
      catalogues_(engine.contentDirectory(), &engine) {}

// Defaulted here, where Context is a complete type, because destroying the owned context needs its
// full definition.
SceneBuilder::~SceneBuilder() = default;

ContentError SceneBuilder::error(const std::string& file, const std::string& objectPath,
                                 const std::string& what) {
    return ContentError(file + ": " + objectPath + ": " + what);
}

std::string SceneBuilder::pathOf(const GameObject& object) const {
    return paths::absolutePath(object, roots_);
}

// Returns the stored copy of a label, the existing one if an equal label was interned before.
// Sites and assignments keep its address, so labels must not be erased while the builder still
// uses them.
const std::string& SceneBuilder::intern(std::string label) {
    return *labels_.insert(std::move(label)).first;
}

void SceneBuilder::addRoots(const json& objects, const std::string& file) {
    // The whole file is expanded before its first object is built.
    json& expanded = documents_.emplace_back(json::array());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string* name = nodeName(objects[i]);
        // Exactly one element is pushed per object, so an index into the expanded list is still
        // the index in the file, and messages may use it as such.
        expanded.push_back(
            catalogues_.expand(objects[i], file, name != nullptr ? "/" + *name : rootSlot(i)));
    }
    const std::string& label = intern(file);
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        Site site;
        site.file = &label;
        site.index = i;
        std::vector<RootSettings> none;
        buildNode(expanded[i], site, none);
    }
}

// Checks the node's shape and depth before anything is created for it. The list in root holds the
// settings of the prefab instances that place this node, outermost first; buildObject() relies on
// that order.
GameObject* SceneBuilder::buildNode(const json& node, const Site& site,
                                    std::vector<RootSettings>& root) {
    if (!node.is_object()) {
        throw error(*site.file, slotOf(site), "expected an object, got " + node.dump());
    }
    // Each file is held to kMaxContentNesting, but prefabs placed in prefabs stack theirs.
    std::size_t nesting = expanding_.size();
    for (const GameObject* p = site.parent; p != nullptr; p = p->parent()) {
        ++nesting;
    }
    // With expanding_ empty, a root counts 0 and its child 1, so objects down to 128 levels below
    // the root pass and the next level throws. Checking before the recursion goes on is what
    // bounds the depth of the stack.
    if (nesting > kMaxObjectNesting) {
        throw error(*site.file, placeOfNode(node, site),
                    "objects and prefab instances nest deeper than " +
                        std::to_string(kMaxObjectNesting) + " levels");
    }
    // A child made from a catalogue entry: messages about it, and about everything written
    // with it, name the entry as well as the file.
    if (const auto origin = node.find(keys::kOrigin); origin != node.end()) {
        if (!origin->is_string()) {
            throw error(*site.file, placeOfNode(node, site),
                        std::string(keys::kOrigin) + ": expected a string, got " + origin->dump());
        }
        Site from = site;
        // Interned because assignments keep the label's address after this copy of the site is
        // gone. For a file "a.json" and an origin "lamp" the label reads "a.json (lamp)".
        from.file = &intern(*site.file + " (" + origin->get<std::string>() + ")");
        return node.contains(keys::kPrefab) ? buildInstance(node, from, root)
                                            : buildObject(node, from, root);
    }
    if (node.contains(keys::kPrefab)) {
        return buildInstance(node, site, root);
    }
    return buildObject(node, site, root);
}

// Names a node whose object may not exist yet: the parent's path plus the written name or, failing
// that, its slot in the list.
std::string SceneBuilder::placeOfNode(const json& node, const Site& site) const {
    if (const std::string* name = nodeName(node)) {
        return (site.parent == nullptr ? std::string() : pathOf(*site.parent)) + "/" + *name;
    }
    return slotOf(site);
}

std::string SceneBuilder::slotOf(const Site& site) const {
    // The root node of a prefab has no list position of its own worth reporting, so the instance
    // that placed it is named instead. With placeOfNode() this goes outwards through nested
    // instances until one has a name or a site has no instance.
    if (site.instance != nullptr) {
        return placeOfNode(*site.instance, *site.instanceSite);
    }
    if (site.parent == nullptr) {
        return rootSlot(site.index);
    }
    return pathOf(*site.parent) + "/<" + keys::kChildren + "[" + std::to_string(site.index) + "]>";
}

GameObject* SceneBuilder::buildObject(const json& node, const Site& site,
                                      const std::vector<RootSettings>& root) {
    // One pass over the keys, since every object of every load comes this way.
    const json* name = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    bool posed = false;  // anything for applyPose() beyond the name
    try {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string_view key = it.key();
            if (key == keys::kName) {
                name = &it.value();
            } else if (key == keys::kComponents) {
                components = &it.value();
            } else if (key == keys::kChildren) {
                children = &it.value();
            } else if (key == keys::kTag || key == keys::kActive || key == keys::kPosition ||
                       key == keys::kRotation || key == keys::kScale) {
                posed = true;
            } else if (key != keys::kOrigin) {
                // Reached for a key that no branch above knows. The list here has to match those
                // branches: a key added only to the list would be accepted and silently ignored.
                checkContentKeys(node, {keys::kName, keys::kTag, keys::kActive, keys::kPosition,
                                        keys::kRotation, keys::kScale, keys::kComponents,
                                        keys::kChildren, keys::kOrigin});  // words the message
            }
        }
        // Name checks come before createObject(), so a node with a bad key or name leaves no
        // half-made object behind.
        if (name == nullptr) {
            throw ContentError(std::string("an object needs a '") + keys::kName + "'");
        }
        checkName(*name);
    } catch (const ContentError& e) {
        throw error(*site.file, placeOfNode(node, site), e.what());
    }

    GameObject& object = engine_.createObject(name->get_ref<const std::string&>(), site.parent);
    // Registered before posing and components, because pathOf() works from roots_ and a failure in
    // those steps names the object by its path.
    if (site.parent == nullptr) {
        roots_.push_back(&object);
    }
    // The first object of an instance becomes the root for relative paths written in its file;
    // objects below it inherit that root through the site.
    Built& built =
        built_.emplace_back(Built{&object, site.startsInstance ? &object : site.fileRoot, {}});
    // The address is kept while built_ goes on growing with the children, so built_ must be a
    // container that leaves its elements in place.
    byObject_[&object] = &built;

    if (posed) {
        // The name was already given at creation, so only instance settings, applied below, may
        // rename the object.
        applyPose(object, node, *site.file, false);
    }
    // Instance settings apply after the prefab's own, the innermost instance first.
    for (auto it = root.rbegin(); it != root.rend(); ++it) {
        // Later calls overwrite earlier ones, so the outermost instance wins: with x at 1 in the
        // prefab, 2 in the inner instance and 3 in the outer one, the object ends at 3.
        applyPose(object, *it->node, *it->file, true);
    }
    if (components != nullptr) {
        addComponents(built, *components, *site.file);
    }
    if (children != nullptr) {
        // Children come last, which puts a parent ahead of its descendants in built_;
        // applyFields() follows that order.
        addChildren(object, *children, *site.file, built.fileRoot);
    }
    return &object;
}

// Keys without a branch here are passed over, so a whole node can be handed in, components and
// all. Only the keys present are applied, which lets instance settings change one value and leave
// the others.
void SceneBuilder::applyPose(GameObject& object, const json& node, const std::string& file,
                             bool allowName) {
    FieldContext& context = *context_;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string_view key = it.key();
        const json& value = it.value();
        try {
            if (key == keys::kName && allowName) {
                checkName(value);
                object.setName(value.get<std::string>());
            } else if (key == keys::kTag) {
                std::string tag;
                FieldCodec<std::string>::read(value, tag, context);
                object.setTag(std::move(tag));
            } else if (key == keys::kActive) {
                bool active = true;
                FieldCodec<bool>::read(value, active, context);
                object.setActive(active);
            } else if (key == keys::kPosition || key == keys::kRotation || key == keys::kScale) {
                Vec3 v;
                FieldCodec<Vec3>::read(value, v, context);
                // Checked before the setter runs, so a refused value does not reach the object. A
                // coordinate of 20000 passes as a position, limit 100000, but not as a scale,
                // limit 10000.
                checkRange(value, key == keys::kPosition   ? kPositionRange
                                  : key == keys::kRotation ? kRotationRange
                                                           : kScaleRange);
                if (key == keys::kPosition) {
                    object.setLocalPosition(v);
                } else if (key == keys::kRotation) {
                    object.setLocalRotation(Quat::euler(v));
                } else {
                    object.setLocalScale(v);
                }
            }
        } catch (const ContentError& e) {
            throw error(file, pathOf(object), std::string(key) + ": " + e.what());
        }
    }
}

// Each entry is checked in full before its component is attached, so a refused entry attaches
// nothing, though the entries before it are already on the object.
void SceneBuilder::addComponents(Built& built, const json& list, const std::string& file) {
    GameObject& object = *built.object;
    if (!list.is_array()) {
        throw error(file, pathOf(object),
                    std::string(keys::kComponents) + ": expected a list, got " + list.dump());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const TypeInfo* type = nullptr;
        bool enabled = true;
        try {
            if (!entry.is_object()) {
                throw ContentError("expected {\"type\": ..., \"fields\": {...}}, got " +
                                   entry.dump());
            }
            checkContentKeys(entry, {keys::kType, keys::kFields, keys::kEnabled});
            const auto typeName = entry.find(keys::kType);
            if (typeName == entry.end() || !typeName->is_string()) {
                throw ContentError(std::string("a component needs a '") + keys::kType + "' string");
            }
            type = engine_.types().find(typeName->get<std::string>());
            if (type == nullptr) {
                throw ContentError("unknown component type '" + typeName->get<std::string>() + "'");
            }
            if (!type->create) {
                throw ContentError("type " + type->name + " cannot be created from content");
            }
            if (const auto e = entry.find(keys::kEnabled); e != entry.end()) {
                FieldCodec<bool>::read(*e, enabled, *context_);
            }
            // Checked here so that the message carries the entry's index and the loop below can
            // iterate over the fields as an object without testing again.
            if (const auto f = entry.find(keys::kFields); f != entry.end() && !f->is_object()) {
                throw ContentError(std::string(keys::kFields) + ": expected an object, got " +
                                   f->dump());
            }
        } catch (const ContentError& e) {
            throw error(
                file, pathOf(object),
                std::string(keys::kComponents) + "[" + std::to_string(i) + "]: " + e.what());
        }

        Component& component = object.attach(type->create(), type->cppType);
        // Switched off before any of its fields are set, since those wait for applyFields().
        if (!enabled) {
            component.setEnabled(false);
        }
        // This reference is used only within the current turn of the loop, so a later
        // emplace_back() may move the elements without harm.
        PendingComponent& pending =
            built.components.emplace_back(PendingComponent{&component, type, {}});
        if (const auto fields = entry.find(keys::kFields); fields != entry.end()) {
            for (auto f = fields->begin(); f != fields->end(); ++f) {
                noteField(pending, f.key(), f.value(), file, built.fileRoot, object);
            }
        }
    }
}

// Records a value for applyFields() without setting it. Unknown and read-only fields are refused
// already at this point, which is why applyFields() can call the setter without testing it.
void SceneBuilder::noteField(PendingComponent& pending, const std::string& fieldName,
                             const json& written, const std::string& file, GameObject* fileRoot,
                             const GameObject& object) {
    const json& value = catalogues_.lent(written);  // a catalogue's list may be lent
    const FieldInfo* field = pending.type->field(fieldName);
    const auto label = [&] { return pending.type->name + "." + fieldName; };
    if (field == nullptr) {
        std::string known;
        for (const FieldInfo& f : pending.type->fields) {
            known += (known.empty() ? "" : ", ") + f.name;
        }
        throw error(file, pathOf(object),
                    label() + ": unknown field (" + pending.type->name + " has: " + known + ")");
    }
    if (field->readOnly || !field->set) {
        throw error(file, pathOf(object), label() + ": the field is read only");
    }
    // `file` is always an interned label (a site's), so its address outlives this call.
    for (Assignment& a : pending.fields) {
        if (a.field == field) {
            // The last note for a field wins and brings its own file and root along. If a prefab
            // writes 3 and a later note 5, only 5 is set, a relative path resolves from the later
            // note's root, and an error names the later file.
            a.value = &value;
            a.file = &file;
            a.relativeRoot = fileRoot;
            return;
        }
    }
    pending.fields.push_back({field, &value, &file, fileRoot});
}

void SceneBuilder::addChildren(GameObject& parent, const json& written, const std::string& file,
                               GameObject* fileRoot) {
    const CatalogueExpansion::Children list = catalogues_.children(written);
    if (!list.isList()) {
        throw error(file, pathOf(parent),
                    std::string(keys::kChildren) + ": expected a list, got " + written.dump());
    }
    // Covers the direct children only; deeper levels reserve their own when the recursion reaches
    // them.
    engine_.reserveObjects(list.size(), &parent);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Site site;
        site.parent = &parent;
        site.file = &file;
        site.index = i;
        // Passed on unchanged, as the children are written in the same file as their parent; an
        // instance among them starts a root of its own.
        site.fileRoot = fileRoot;
        std::vector<RootSettings> none;
        buildNode(list[i], site, none);
    }
}

// Sets the noted values in the order the objects were built. The first failure throws and ends the
// run, leaving the fields before it already set.
void SceneBuilder::applyFields() {
    for (Built& built : built_) {
        for (PendingComponent& pending : built.components) {
            for (const Assignment& a : pending.fields) {
                // Switched per assignment and not per component, because one component can hold
                // values noted from different files, each with its own root.
                context_->setRelativeRoot(a.relativeRoot);
                const auto fail = [&](const char* what) {
                    // A value taken from a catalogue: its list's elements are the entries.
                    const std::string* origin = catalogues_.originOf(*a.value);
                    return error(*a.file, pathOf(*built.object),
                                 pending.type->name + "." + a.field->name + ": " + what +
                                     (origin != nullptr ? " (taken from " + *origin + ")" : ""));
                };
                try {
                    a.field->set(*pending.component, *a.value, *context_);
                } catch (const ContentError& e) {
                    throw fail(e.what());
                } catch (const json::exception& e) {
                    // A setter may also fail inside the JSON library, for instance on a value of
                    // the wrong type; that error gets the same file, path and field in its
                    // message.
                    throw fail(e.what());
                }
            }
        }
    }
}

}  // namespace platform
