// tree, get, field, setfield, call: reading and changing what the scene holds.
#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"

namespace platform::automation {

// Keeps only a reference, so a context must not outlive its session. The handlers below build one
// on the stack for a single request and drop it on return.
LiveFieldContext::LiveFieldContext(AutomationSession& session) : session_(session) {}

GameObject* LiveFieldContext::resolveObject(std::string_view path) {
    return session_.engine().findByPath(path);
}

// A null object gives an empty string here, because the session's pathOf takes a reference and has
// no way to express null.
std::string LiveFieldContext::pathOf(const GameObject* object) const {
    return object == nullptr ? std::string() : session_.pathOf(*object);
}

AssetLibrary& LiveFieldContext::assets() {
    return session_.engine().assets();
}

const TypeRegistry& LiveFieldContext::types() const {
    return session_.engine().types();
}

namespace {

json vec(Vec3 v) {
    return json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)});
}
json color(Color c) {
    return json::array({jsonFloat(c.r), jsonFloat(c.g), jsonFloat(c.b), jsonFloat(c.a)});
}

// Walks the hierarchy depth first, one call level per generation. Inactive children are listed
// too, and "active" is the object's own flag, so an object can read true here while a parent
// switches it off.
json treeOf(AutomationSession& s, const GameObject& o) {
    json components = json::array();
    for (const auto& c : o.components()) {
        // A destroyed component can still be in the object's list, so it has to be filtered out
        // here.
        if (!c->destroyed()) {
            components.push_back(c->typeName());
        }
    }
    json children = json::array();
    for (const GameObject* child : o.children()) {
        children.push_back(treeOf(s, *child));
    }
    return {{"name", o.name()},         {"path", s.pathOf(o)},      {"tag", o.tag()},
            {"active", o.activeSelf()}, {"components", components}, {"children", children}};
}

// Fetches a component or throws an AutomationError naming the object, the component and the
// property asked for. Callers can use the reference without a null check, and handle() passes the
// message to the script unchanged.
template <class T>
T& need(const GameObject& o, AutomationSession& s, const char* what, const std::string& prop) {
    T* c = o.getComponent<T>();
    if (c == nullptr) {
        throw AutomationError("object " + s.pathOf(o) + " has no " + what + ", so it has no '" +
                              prop + "'");
    }
    return *c;
}

// Compares the name against one property after another and returns at the first match. A property
// whose component is missing is an error, while a reference that is merely unset, such as a sprite
// or material, reads as JSON null.
json readProperty(AutomationSession& s, const GameObject& o, const std::string& prop) {
    if (prop == "active")
        return o.activeSelf();
    if (prop == "activeInHierarchy")
        return o.activeInHierarchy();
    if (prop == "name")
        return o.name();
    if (prop == "tag")
        return o.tag();
    if (prop == "children") {
        json names = json::array();
        for (const GameObject* c : o.children()) {
            names.push_back(c->name());
        }
        return names;
    }
    if (prop == "position")
        return vec(o.position());
    if (prop == "rotation")
        return vec(o.eulerAngles());
    if (prop == "localScale")
        return vec(o.localScale());
    // Read through the engine's translations rather than straight from the component, so the
    // answer is the text as displayed.
    if (prop == "text")
        return shownText(need<Text>(o, s, "Text", prop), s.engine().translations());
    if (prop == "fill")
        return jsonFloat(need<Image>(o, s, "Image", prop).fill());
    if (prop == "sprite") {
        const Sprite* sprite = need<Image>(o, s, "Image", prop).sprite;
        return sprite == nullptr ? json(nullptr) : json(sprite->name());
    }
    // Three component types carry this flag. If an object has several, the order of the tests
    // decides: Button, then Toggle, then Slider.
    if (prop == "interactable") {
        if (auto* b = o.getComponent<Button>())
            return b->interactable;
        if (auto* t = o.getComponent<Toggle>())
            return t->interactable;
        if (auto* sl = o.getComponent<Slider>())
            return sl->interactable;
        throw AutomationError("object " + s.pathOf(o) +
                              " has no Button, Toggle or Slider, so it has no 'interactable'");
    }
    if (prop == "isOn")
        return need<Toggle>(o, s, "Toggle", prop).isOn();
    if (prop == "value")
        return jsonFloat(need<Slider>(o, s, "Slider", prop).value());
    if (prop == "selected")
        return need<Button>(o, s, "Button", prop).selected;
    if (prop == "label")
        return shownLabel(need<Button>(o, s, "Button", prop), s.engine().translations());
    // The first component found in this order gives the colour: SpriteRenderer, Image, Text, then
    // the material of a Renderer. An object with both an Image and a Text therefore reports the
    // Image's colour.
    if (prop == "color") {
        if (auto* sr = o.getComponent<SpriteRenderer>())
            return color(sr->color);
        if (auto* im = o.getComponent<Image>())
            return color(im->color);
        if (auto* tx = o.getComponent<Text>())
            return color(tx->color);
        // A Renderer without a material has no colour to give, so it falls through to the error
        // instead of being dereferenced.
        if (auto* r = o.getComponent<Renderer>(); r != nullptr && r->material != nullptr)
            return color(r->material->color);
        throw AutomationError("object " + s.pathOf(o) + " has nothing with a colour");
    }
    if (prop == "material") {
        const Material* m = need<Renderer>(o, s, "Renderer", prop).material;
        return m == nullptr ? json(nullptr) : json(m->name());
    }
    if (prop == "texture") {
        const Material* m = need<Renderer>(o, s, "Renderer", prop).material;
        // No material and a material without a texture both read as null; asking for "material"
        // tells them apart.
        return m == nullptr || m->mainTexture == nullptr ? json(nullptr)
                                                         : json(m->mainTexture->name());
    }
    if (prop == "animatorState")
        return need<Animator>(o, s, "Animator", prop).currentState();
    if (prop == "contactOffset")
        return jsonFloat(need<Collider>(o, s, "Collider", prop).contactOffset());
    // The list of names is written by hand, so a property added above has to be added to this text
    // as well.
    throw AutomationError("unknown property '" + prop +
                          "'; known: active, activeInHierarchy, name, tag, children, position, "
                          "rotation, localScale, text, "
                          "fill, sprite, interactable, isOn, value, selected, label, color, "
                          "material, texture, animatorState, contactOffset");
}

// A component without type information is reported the same way as one whose type lacks the field.
// The result refers to the type's description, not to a value, so callers pass the component to
// get or set.
const FieldInfo& fieldOf(Component& c, const std::string& type, const std::string& field) {
    const FieldInfo* f = c.typeInfo() == nullptr ? nullptr : c.typeInfo()->field(field);
    if (f == nullptr) {
        throw AutomationError(type + " has no field '" + field + "'");
    }
    return *f;
}

}  // namespace

void registerInspectOperations(AutomationSession& s) {
    // Answers an array in both cases: one node when "path" is given, otherwise one node per root,
    // so a script can read both alike.
    s.addOperation("tree", [&s](const json& r) -> json {
        json nodes = json::array();
        if (has(r, "path")) {
            nodes.push_back(treeOf(s, s.objectAt(r, "path")));
        } else {
            for (GameObject* root : s.engine().roots()) {
                nodes.push_back(treeOf(s, *root));
            }
        }
        return {{"tree", nodes}};
    });
    s.addOperation("get", [&s](const json& r) -> json {
        const GameObject& o = s.objectAt(r, "path");
        return {{"value", readProperty(s, o, stringArg(r, "prop"))}};
    });
    // Goes from text to value in steps: splitTarget separates type and field, behaviourFor picks
    // the component, fieldOf finds the description, and its get reads the component.
    s.addOperation("field", [&s](const json& r) -> json {
        const auto [type, field] = splitTarget(r, "target");
        Component& c = s.behaviourFor(type, r);
        LiveFieldContext context(s);
        return {{"value", fieldOf(c, type, field).get(c, context)}};
    });
    s.addOperation("setfield", [&s](const json& r) -> json {
        const auto [type, field] = splitTarget(r, "target");
        // The test for presence must come first, since indexing a const json with a missing key is
        // undefined. Null needs its own test because is_primitive() counts it as primitive; arrays
        // and objects fail that test.
        if (!r.contains("value") || !(r["value"].is_primitive()) || r["value"].is_null()) {
            throw AutomationError("argument 'value' must be a number, a boolean or a string");
        }
        Component& c = s.behaviourFor(type, r);
        const FieldInfo& f = fieldOf(c, type, field);
        // Tested before set is called, so a refused write leaves the component as it was.
        if (f.readOnly) {
            throw AutomationError(type + "." + field + " is read only");
        }
        LiveFieldContext context(s);
        // A value the field cannot take surfaces as ContentError; it is rethrown with type and
        // field in front so the script sees which target refused it.
        try {
            f.set(c, r["value"], context);
        } catch (const ContentError& e) {
            throw AutomationError(type + "." + field + ": " + e.what());
        }
        return json::object();
    });
    s.addOperation("call", [&s](const json& r) -> json {
        const auto [type, opName] = splitTarget(r, "target");
        Component& c = s.behaviourFor(type, r);
        const OperationInfo* op =
            c.typeInfo() == nullptr ? nullptr : c.typeInfo()->operation(opName);
        if (op == nullptr) {
            throw AutomationError(type + " has no operation '" + opName + "'");
        }
        LiveFieldContext context(s);
        OpArgument arg;
        try {
            // A missing "arg" is passed on as JSON null, which leaves it to fromJson to decide
            // whether the operation's argument kind accepts that.
            arg = OpArgument::fromJson(op->arg, r.contains("arg") ? r["arg"] : json(nullptr),
                                       context);
        } catch (const ContentError& e) {
            throw AutomationError(type + "." + opName + " takes " + argKindName(op->arg) + ": " +
                                  e.what());
        }
        // Called outside the try block, so a ContentError raised by the operation itself is not
        // misreported as a wrong argument.
        op->call(c, arg);
        return json::object();
    });
}

}  // namespace platform::automation
