#pragma once
// Catalogue expansion: the scene loader's JSON-to-JSON pass that builds objects and field
// values from content catalogues, before any object is built.
//
// A catalogue is catalogues/<name>.json in the content folder:
//
//   {"catalogue": "levels", "entries": [{"title": "First Gear", "layout": {...}}, ...]}
//
// and is the one place a list of content is written (the levels, the cars). Scene and
// prefab files take from it in two ways:
//
//   * A field value {"$catalogue": "levels", "$key": "info"} becomes the JSON list
//     [entry0.info, entry1.info, ...] (the whole entries without "$key"), which the
//     field's codec then reads as usual.
//   * An object's "childrenFrom": {"catalogue": "levels", "template": <object>} adds one
//     child per entry, in catalogue order, after the object's own "children". Each child
//     is the template with its placeholders filled in from the entry: ${index},
//     ${number}, ${number2}, ${entry}, ${entry.some.path}. A template string that is
//     exactly one placeholder takes the value's own JSON type, so "${entry.layout}"
//     splices a whole object definition. An object of the template holding
//     "$base": <object> is that object with the template object's other keys merged on
//     top (a JSON merge patch: objects merge key by key, other values replace, null
//     removes a key).
//
// Every scene and prefab file of a load goes through one CatalogueExpansion, so each
// catalogue is read once per load however many objects use it. docs/content-format.md
// is the reference for authors.
//
// The expanded tree is a copy only where it differs from what is written: a "children"
// list in which nothing needs expanding, at any depth of the node or of a "$base" taken
// whole from an entry ("$base": "${entry.layout}"), is lent instead. The expanded node
// holds a marker in its place (a JSON binary value, which no content file can hold) that
// lent() turns back into the written list. The catalogues live as long as the expansion,
// and the caller keeps every node it expands alive as long (see expand()). Copying the
// scene's objects and a level layout's only to read them once was most of the work of
// loading the driving scene again.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// True for the name of a content file below a content folder: "Car", "Props/Cone".
/// False for empty names, absolute paths, backslashes and "." or ".." steps, so a name
/// written in content never reaches outside its folder. Prefab and catalogue names
/// follow this rule.
bool validContentName(const std::string& name);

class CatalogueExpansion {
  public:
    /// Catalogues are read from `contentDirectory`/catalogues.
    explicit CatalogueExpansion(std::filesystem::path contentDirectory);

    /// Returns `node` (an object definition: a plain object or a prefab instance, as in a
    /// scene's "objects" list or a prefab file) with every catalogue reference replaced by
    /// its list and every "childrenFrom" replaced by the children it makes. `file` names
    /// the file the node is written in and `place` where the node stands in the scene
    /// ("/Levels", "/<objects[2]>"), for messages. A node that is not a JSON object is
    /// returned unchanged: the builder reports it.
    ///
    /// Children made from a catalogue carry a "$origin" key ("catalogues/levels.json
    /// entry 3") so that later messages about them name the entry they came from.
    ///
    /// Throws ContentError "file: place: what", where `what` names the catalogue file and
    /// the entry index when the problem lies with one.
    ///
    /// The result can lend lists of `node`, so `node` must outlive this expansion.
    json expand(const json& node, const std::string& file, const std::string& place);

    /// The list a marker in an expanded node stands for (see above); any other value is
    /// returned as it is.
    const json& lent(const json& value) const;

  private:
    struct Catalogue {
        std::string label;                    // "catalogues/levels.json"
        std::shared_ptr<const json> document;  // the parsed file, shared between loads
        const json* entries;                  // its list of JSON objects
        bool plain;  // nothing in it can need expanding (its text names no directive)
    };

    /// The catalogue of that name, read on first use. Throws ContentError without the
    /// file/place prefix.
    const Catalogue& catalogue(const json& name);

    void expandInPlace(json& node, const std::string& file, const std::string& place);
    /// Replaces the catalogue references in the node's component fields and overrides.
    void resolveFieldValues(json& node, const std::string& file, const std::string& place);
    /// Replaces every {"$catalogue": ...} inside a field value, at any depth.
    void resolveReferences(json& value);
    json catalogueList(const json& reference);
    /// Appends to `list` the children a "childrenFrom" value makes, each expanded in turn.
    void addChildrenFrom(const json& recipe, json& list, const std::string& file,
                         const std::string& place);

    /// The place-holder for a lent list.
    json lend(const json& list);
    /// True when nothing inside `value` needs expanding (no "childrenFrom", no catalogue
    /// reference), so it can be lent as it stands.
    bool needsNoExpansion(const json& value);
    /// A copy of an object definition whose "children" lists are lent wherever nothing in
    /// them needs expanding (all of them when `knownPlain`), at any depth.
    json copyLending(const json& node, bool knownPlain);
    /// needsNoExpansion() for any value; remembers the verdict on each children list.
    bool holdsNoDirective(const json& value);

    std::filesystem::path content_;
    std::map<std::string, Catalogue> catalogues_;  // by name, for this load
    std::vector<std::string> expanding_;           // catalogues making children, outermost first
    std::vector<const json*> lent_;                // lists lent, by marker number
    std::map<const json*, bool> plain_;            // needsNoExpansion() of children lists
};

}  // namespace platform
