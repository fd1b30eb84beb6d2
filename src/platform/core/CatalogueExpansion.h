#pragma once
// Catalogue expansion: the scene loader's JSON-to-JSON pass that fills in "$catalogue"
// field values and "childrenFrom" children from content catalogues, before any object is
// built. One expansion serves every scene and prefab file of a load, so each catalogue is
// read once per load. docs/content-format.md is the reference for authors.
//
// The expanded tree copies only what differs from what is written: a "children" list
// that needs no expanding is lent, and so is a field value that is a large catalogue's
// list (kept by the catalogue's index), with a marker in its place that lent() turns back
// into the list. So the caller keeps every node it expands alive as long as the
// expansion (see expand()).

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

class CatalogueIndex;
class Engine;

/// A run of consecutive catalogue entries sharing a "groupBy" text.
struct CatalogueGroup {
    std::string title;
    std::size_t first = 0;
    std::size_t count = 0;
};

/// True for the name of a content file below a content folder: "Car", "Props/Cone".
/// False for empty names, absolute paths, backslashes and "." or ".." steps, so a name
/// written in content never reaches outside its folder. Prefab and catalogue names
/// follow this rule.
bool validContentName(const std::string& name);

class CatalogueExpansion {
  public:
    /// Catalogues are read from `contentDirectory`/catalogues. "buildOnly" asks `engine`'s
    /// type registry for its chooser; without an engine it is an error.
    explicit CatalogueExpansion(std::filesystem::path contentDirectory, Engine* engine = nullptr);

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

    /// The list a marker in an expanded node stands for (see above); any other value, and
    /// a children list with an element replaced (see children()), is returned as it is.
    const json& lent(const json& value) const;

    /// A node's children as expanded: a list, maybe lent, in which one element may stand
    /// replaced (a "buildOnly" list lends the empty children its catalogue keeps and adds
    /// the one child built in full).
    class Children {
      public:
        Children(const json* list, std::size_t replaced, const json* replacement)
            : list_(list), replaced_(replaced), replacement_(replacement) {}
        /// False when the value is not a list: the builder reports it.
        bool isList() const { return list_ != nullptr; }
        std::size_t size() const { return list_->size(); }
        const json& operator[](std::size_t i) const {
            return i == replaced_ ? *replacement_ : (*list_)[i];
        }

      private:
        const json* list_;
        std::size_t replaced_;
        const json* replacement_;
    };
    /// The children a node's "children" value stands for, lent or written.
    Children children(const json& written) const;

    /// The catalogue file ("catalogues/cars.json") a component field's value in an expanded
    /// node was taken from, in whole or in part, or null: messages about the value name it.
    const std::string* originOf(const json& fieldValue) const;

  private:
    struct Catalogue {
        std::string label;                     // "catalogues/levels.json"
        std::shared_ptr<const json> document;  // a small file parsed whole, shared between loads
        std::shared_ptr<const CatalogueIndex> index;  // a large file's index, or null
        std::vector<const json*> entries;             // its entries (a large file's kept slim)
        bool plain;  // nothing in it can need expanding (its text names no directive)
        std::size_t fileEntries = 0;        // of the entries, the file's own; then the source's
        std::shared_ptr<const json> added;  // the entries its source added, or null
    };

    /// The catalogue of that name, read on first use. Throws ContentError without the
    /// file/place prefix.
    const Catalogue& catalogue(const json& name);

    void expandInPlace(json& node, const std::string& file, const std::string& place);
    /// Replaces the catalogue references in the node's component fields and overrides.
    void resolveFieldValues(json& node, const std::string& file, const std::string& place);
    /// Replaces every {"$catalogue": ...} inside a field value, at any depth; notes the
    /// value's origin.
    void resolveFieldValue(json& value);
    /// Replaces every {"$catalogue": ...} inside `value`; the label of the last catalogue
    /// used, or null.
    const std::string* resolveReferences(json& value);
    /// The list a reference stands for; sets `label` to its catalogue's file.
    json catalogueList(const json& reference, const std::string*& label);
    /// The list a reference to a large catalogue stands for, kept by the catalogue's index
    /// across loads; null when the catalogue is small or has entries added by a source.
    /// Sets `label` to its catalogue's file when it returns a list.
    std::shared_ptr<const json> keptCatalogueList(const json& reference, const std::string*& label);
    /// Entry `i` as written: a large catalogue's entry read back from its file once per load.
    const json& wholeEntry(const Catalogue& source, std::size_t i);
    /// The runs of consecutive entries with the same text at `key` ("groupBy").
    std::vector<CatalogueGroup> groupsOf(const Catalogue& source, const json& key);
    /// Appends the entries the catalogue's registered source adds, if any.
    void addSourceEntries(const std::string& name, Catalogue& catalogue);
    /// The entry index a "buildOnly" chooser picks among `count` entries.
    std::size_t chosenEntry(const json& chooserName, std::size_t count);
    /// Appends to `list` the children a "childrenFrom" value makes, each expanded in turn.
    void addChildrenFrom(const json& recipe, json& list, const std::string& file,
                         const std::string& place);

    /// A list lent, with the element at `replaced` standing replaced when there is one.
    struct Lent {
        const json* list;
        std::size_t replaced;
        const json* replacement;  // null: nothing replaced
    };
    static constexpr std::size_t kNoReplacement = static_cast<std::size_t>(-1);

    /// The place-holder for a lent list.
    json lend(const json& list);
    /// The place-holder for a lent list whose element `index` stands replaced.
    json lendReplacing(const json& list, std::size_t index, json replacement);
    json marker(const Lent& lent);
    /// What a place-holder stands for, or null for any other value.
    const Lent* lentFor(const json& value) const;
    /// True when nothing inside `value` needs expanding (no "childrenFrom", no catalogue
    /// reference), so it can be lent as it stands.
    bool needsNoExpansion(const json& value);
    /// A copy of an object definition whose "children" lists are lent wherever nothing in
    /// them needs expanding (all of them when `knownPlain`), at any depth.
    json copyLending(const json& node, bool knownPlain);
    /// needsNoExpansion() for any value; remembers the verdict on each children list.
    bool holdsNoDirective(const json& value);

    std::filesystem::path content_;
    Engine* engine_;
    std::map<std::string, Catalogue> catalogues_;  // by name, for this load
    std::vector<std::string> expanding_;           // catalogues making children, outermost first
    std::vector<Lent> lent_;                       // lists lent, by marker number
    std::deque<json> replacements_;                // elements standing in lent lists
    std::map<const json*, bool> plain_;            // needsNoExpansion() of children lists
    std::map<const json*, const std::string*> origins_;   // field values from catalogues
    std::vector<std::shared_ptr<const json>> keptLists_;  // lists lent from indexes
    // Entries read back from large catalogues, by label and index, held for this load.
    std::map<std::pair<std::string, std::size_t>, std::shared_ptr<const json>> wholeEntries_;
};

}  // namespace platform
