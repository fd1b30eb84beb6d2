/*
 * Turns the catalogue of editor pieces into palette kinds and converts between a kind's JSON
 * template and the layout objects built from it. Loading checks each entry and records as slots
 * the arrays of its template that hold a size token. makePiece fills the tokens in a copy of the
 * template, kindOf goes back from a layout object to its kind, and sizeOf and setSize use the
 * slots to read or change the size of an existing object.
 */
#include "editor/PiecePalette.h"

#include <stdexcept>

#include "platform/core/AtomicFile.h"

namespace editor {
namespace {

// A token counts only when it is the whole string; "$w" inside a longer text is left as it is.
constexpr const char* kWidth = "$w";
constexpr const char* kDepth = "$d";
// The entry's member holding the name the palette shows (a text of the catalogue).
constexpr const char* kLabelKey = "label";

// A JSON pointer's reference token (RFC 6901).
std::string escapeToken(const std::string& token) {
    // Escaping character by character in one pass keeps the "~" of a fresh "~1" from being escaped
    // again: "a/b" becomes "a~1b".
    std::string out;
    for (char c : token) {
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return out;
}

// Collects a JSON pointer to each array that directly holds a token. A template with "size":
// ["$w", 1, "$d"] in the fields of its first component gives "/components/0/fields/size". A token
// that is an object's member gives no slot.
void findSlots(const Json& value, const std::string& pointer, std::vector<std::string>& out) {
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element == kWidth || element == kDepth) {
                out.push_back(pointer);
                // One pointer covers the whole array, so two tokens in it do not record it twice.
                return;
            }
        }
    }
    if (value.is_object() || value.is_array()) {
        std::size_t index = 0;
        for (const auto& [key, member] : value.items()) {
            const std::string step = value.is_array() ? std::to_string(index) : key;
            ++index;
            findSlots(member, pointer + "/" + escapeToken(step), out);
        }
    }
}

// Returns a filled copy and leaves the template untouched, so one kind can serve pieces of many
// sizes.
Json substitute(const Json& value, double width, double depth) {
    if (value == kWidth) {
        return width;
    }
    if (value == kDepth) {
        return depth;
    }
    if (value.is_array() || value.is_object()) {
        Json out = value;
        for (auto it = out.begin(); it != out.end(); ++it) {
            *it = substitute(*it, width, depth);
        }
        return out;
    }
    return value;
}

// The look that ties a plain layout object to a palette entry.
std::string plainKey(const Json& child) {
    // An empty key means the object has no look to compare. Only the first component counts, and
    // it must be a Renderer; shape "Cube" with material "Road" gives "Cube|Road".
    const auto components = child.find("components");
    if (components == child.end() || !components->is_array() || components->empty()) {
        return "";
    }
    const Json& first = (*components)[0];
    const auto fields = first.find("fields");
    if (first.value("type", "") != "Renderer" || fields == first.end() || !fields->is_object()) {
        return "";
    }
    return fields->value("shape", "") + "|" + fields->value("material", "");
}

}  // namespace

PiecePalette PiecePalette::fromEntries(const Json& entries) {
    PiecePalette palette;
    if (!entries.is_array()) {
        throw std::runtime_error("the editor's pieces are not a list");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json& e = entries[i];
        const std::string where = "editor piece " + std::to_string(i);
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("piece") ||
            !e["piece"].is_object()) {
            throw std::runtime_error(where + ": needs an \"id\" and a \"piece\" object");
        }
        PieceKind kind;
        kind.id = e["id"].get<std::string>();
        // The fallbacks chain: an entry with only the id "cone" gets "cone" as both label and
        // name.
        kind.label = e.value(kLabelKey, kind.id);
        kind.name = e.value("name", kind.label);
        kind.piece = e["piece"];
        // Without a "size", width and depth keep the values PieceKind starts with.
        if (e.contains("size")) {
            const Json& size = e["size"];
            if (!size.is_array() || size.size() != 2 || !size[0].is_number() ||
                !size[1].is_number()) {
                throw std::runtime_error(where + " (" + kind.id + "): \"size\" is not [w, d]");
            }
            kind.width = size[0].get<double>();
            kind.depth = size[1].get<double>();
        }
        findSlots(kind.piece, "", kind.sizeSlots);
        palette.kinds_.push_back(std::move(kind));
    }
    return palette;
}

PiecePalette PiecePalette::fromContent(const std::string& contentDirectory) {
    const std::string file = contentDirectory + "/catalogues/editorpieces.json";
    const auto text = platform::readWholeFile(file);
    if (!text) {
        throw std::runtime_error("catalogues/editorpieces.json cannot be read");
    }
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the error below.
    const Json doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("entries")) {
        throw std::runtime_error("catalogues/editorpieces.json is not a catalogue");
    }
    return fromEntries(doc["entries"]);
}

// The pointer leads into kinds_, so it holds only while this palette lives and its list is
// unchanged. If two kinds share an id, the earlier one is found.
const PieceKind* PiecePalette::find(const std::string& id) const {
    for (const PieceKind& kind : kinds_) {
        if (kind.id == id) {
            return &kind;
        }
    }
    return nullptr;
}

// A child with a prefab is matched by prefab alone; one without is matched by its look, and only
// against kinds that have no prefab either. The first match in catalogue order wins, so of two
// kinds with the same prefab the later is never returned.
const PieceKind* PiecePalette::kindOf(const Json& child) const {
    const std::string prefab = child.value("prefab", "");
    const std::string plain = prefab.empty() ? plainKey(child) : "";
    for (const PieceKind& kind : kinds_) {
        const std::string kindPrefab = kind.piece.value("prefab", "");
        if (!prefab.empty()
                ? kindPrefab == prefab
                : kindPrefab.empty() && !plain.empty() && plainKey(kind.piece) == plain) {
            return &kind;
        }
    }
    return nullptr;
}

Json PiecePalette::makePiece(const PieceKind& kind, const std::string& name, double x, double z,
                             double heading, double width, double depth) const {
    const Json filled = substitute(kind.piece, width, depth);
    // Members keep the order they are inserted in, so prefab, name, position and rotation come
    // first, then the rest in template order.
    Json out = Json::object();
    if (filled.contains("prefab")) {
        out["prefab"] = filled["prefab"];
    }
    out["name"] = name;
    out["position"] = Json::array({x, 0, z});
    // A heading of 0 writes no rotation at all.
    if (heading != 0.0) {
        out["rotation"] = Json::array({0, heading, 0});
    }
    for (const auto& [key, value] : filled.items()) {
        // The template's own name, position and rotation are dropped in favour of the arguments,
        // even when no rotation was written.
        if (key != "prefab" && key != "name" && key != "position" && key != "rotation") {
            out[key] = value;
        }
    }
    return out;
}

// Starts from the kind's size and overrides it with what the child holds in the first slot. With
// the pattern ["$w", 1, "$d"] and the values [4, 1, 2.5] the result is 4 by 2.5; an entry that is
// missing or not a number leaves the default.
void PiecePalette::sizeOf(const PieceKind& kind, const Json& child, double& width, double& depth) {
    width = kind.width;
    depth = kind.depth;
    if (kind.sizeSlots.empty()) {
        return;
    }
    const Json::json_pointer slot(kind.sizeSlots.front());
    const Json::json_pointer templ(kind.sizeSlots.front());
    if (!child.contains(slot) || !child.at(slot).is_array()) {
        return;
    }
    const Json& values = child.at(slot);
    const Json& pattern = kind.piece.at(templ);
    for (std::size_t i = 0; i < pattern.size() && i < values.size(); ++i) {
        if (!values[i].is_number()) {
            continue;
        }
        if (pattern[i] == kWidth) {
            width = values[i].get<double>();
        } else if (pattern[i] == kDepth) {
            depth = values[i].get<double>();
        }
    }
}

// Writes the size into every slot, so arrays that share it stay in step. With the pattern ["$w",
// 2, "$d"], a child holding [3, 5, 3] resized to 6 by 4 becomes [6, 5, 4].
void PiecePalette::setSize(const PieceKind& kind, Json& child, double width, double depth) {
    for (const std::string& pointer : kind.sizeSlots) {
        const Json::json_pointer slot(pointer);
        const Json filled = substitute(kind.piece.at(slot), width, depth);
        if (child.contains(slot) && child.at(slot).is_array() &&
            child.at(slot).size() == filled.size()) {
            // Keep what the piece itself holds beside the size (a collider's height).
            Json& values = child.at(slot);
            const Json& pattern = kind.piece.at(slot);
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] == kWidth || pattern[i] == kDepth) {
                    values[i] = filled[i];
                }
            }
        } else {
            // An array that is absent or of another length cannot be matched entry by entry, so
            // the filled template array replaces it.
            child[slot] = filled;
        }
    }
}

}  // namespace editor
