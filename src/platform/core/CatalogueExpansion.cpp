/*
 * Turns an object definition that takes children or field values from catalogue files into one
 * that has them in place. expand() copies the definition, and expandInPlace() then settles its
 * field values, goes down its written children and last adds the children of a "childrenFrom"
 * recipe, whose template fill() completes from catalogue entries. Lists that need no change are
 * not copied: a small binary marker stands for them, and lent() and children() lead from it back
 * to the list. Markers, origins and remembered verdicts rest on addresses, so the source
 * definition and this object must outlive the result.
 */
#include "CatalogueExpansion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "CatalogueIndex.h"
#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {

constexpr std::string_view kOpen = "${";
constexpr std::string_view kEscapedOpen = "$${";
constexpr std::string_view kEntryPrefix = "entry.";

// The catalogue entry a template is being filled in from: as kept (a large catalogue's
// entries keep their large values in the file) and, when a placeholder needs one of those,
// as written.
struct EntryView {
    // The child's own number, which is also the entry's number unless "groupBy" is used. When the
    // second group starts at entry 5, this is 1, while `value` and `whole` show entry 5 and
    // "${group.first}" gives 5.
    std::size_t index;
    const json& value;
    const std::function<const json&()>& whole;
    const CatalogueGroup* group = nullptr;  // the run of entries a "groupBy" child stands for
};

ContentError error(const std::string& file, const std::string& place, const std::string& what) {
    return ContentError(file + ": " + place + ": " + what);
}

// Where a child will stand, named the way the builder names objects that do not exist yet.
std::string placeOf(const json& node, const std::string& parentPlace, std::size_t slot) {
    if (node.is_object()) {
        const auto name = node.find(keys::kName);
        if (name != node.end() && name->is_string()) {
            return parentPlace + "/" + name->get<std::string>();
        }
    }
    return parentPlace + "/<" + keys::kChildren + "[" + std::to_string(slot) + "]>";
}

// "info" or "layout.spots.0": keys separated by dots, none of them empty.
bool validKeyPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? path.size() : dot;
        // A leading dot, a trailing dot and two dots in a row all end here. For "info." the second
        // round starts at 5, the length of the text, and `end` is 5 too.
        if (end == start) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

bool isListIndex(std::string_view step) {
    return !step.empty() &&
           std::all_of(step.begin(), step.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value at a valid key path inside an entry: object keys by name, list elements by
// their index. Null when a step is missing, or reaches a value left in the file (then
// `leftInFile` is set, when given).
const json* lookup(const json& value, std::string_view path, bool* leftInFile = nullptr) {
    const json* at = &value;
    std::size_t start = 0;
    // `start` passes the length only after the last step: for "a.b", of length 3, it is 0, then 2,
    // then 4.
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? path.size() : dot;
        const std::string step(path.substr(start, end - start));
        // Tested before the type, so that the mark left for a value in the file is reported as
        // such and not searched as if it were the value. The test after the loop does the same for
        // the value the path ends on.
        if (CatalogueIndex::isLeftInFile(*at)) {
            if (leftInFile != nullptr) {
                *leftInFile = true;
            }
            return nullptr;
        }
        if (at->is_object()) {
            const auto it = at->find(step);
            if (it == at->end()) {
                return nullptr;
            }
            at = &*it;
        } else if (at->is_array() && isListIndex(step) && step.size() < 10 &&
                   std::stoul(step) < at->size()) {
            // At most nine digits get this far, and 999999999 fits even a 32-bit unsigned long, so
            // std::stoul cannot run out of range. A longer index counts as a missing step.
            at = &(*at)[std::stoul(step)];
        } else {
            return nullptr;
        }
        start = end + 1;
    }
    if (CatalogueIndex::isLeftInFile(*at)) {
        if (leftInFile != nullptr) {
            *leftInFile = true;
        }
        return nullptr;
    }
    return at;
}

// lookup() in an entry, reading the entry as written when the path leads into a value
// left in the file.
const json* lookupInEntry(const EntryView& entry, std::string_view path) {
    // The kept entry is tried first, so the whole entry is asked for only when the path runs into
    // a value left in the file. A key that is simply missing gives null without that.
    bool leftInFile = false;
    const json* value = lookup(entry.value, path, &leftInFile);
    return leftInFile ? lookup(entry.whole(), path) : value;
}

std::string kindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::null:
            return "null";
        default:
            return "a " + std::string(value.type_name());
    }
}

// Writes the child's own number into a longer text for "${index}", "${number}" and
// "${number2}", the placeholders most names use; false for any other.
bool appendChildNumber(std::string_view name, std::size_t index, std::string& out) {
    // On false `out` is untouched, so fillString() can go on to placeholderValue() with the same
    // text.
    if (name == "index") {
        out += std::to_string(index);
    } else if (name == "number") {
        out += std::to_string(index + 1);
    } else if (name == "number2") {
        // Two digits at least: index 8 gives "09", index 9 gives "10" and index 99 gives "100".
        if (index + 1 < 10) {
            out += '0';
        }
        out += std::to_string(index + 1);
    } else {
        return false;
    }
    return true;
}

// The value a placeholder's name stands for in this entry.
json placeholderValue(std::string_view name, const EntryView& entry) {
    const auto index = static_cast<std::int64_t>(entry.index);
    if (name == "index") {
        return index;
    }
    if (name == "number") {
        return index + 1;
    }
    // This one is text even when it stands alone, since a JSON number could not keep the leading
    // zero.
    if (name == "number2") {
        std::string text;
        appendChildNumber(name, entry.index, text);
        return text;
    }
    if (name == "entry") {
        return entry.whole();
    }
    // Without "groupBy" these names are not known, and they end in the error at the bottom, whose
    // list of known names then leaves them out.
    if (entry.group != nullptr) {
        if (name == "group.title") {
            return entry.group->title;
        }
        if (name == "group.first") {
            return static_cast<std::int64_t>(entry.group->first);
        }
        if (name == "group.count") {
            return static_cast<std::int64_t>(entry.group->count);
        }
    }
    // A badly formed path such as "entry." or "entry.a..b" falls through to the unknown
    // placeholder error. A well-formed path the entry does not have gets its own message.
    if (name.starts_with(kEntryPrefix) && validKeyPath(name.substr(kEntryPrefix.size()))) {
        const std::string_view path = name.substr(kEntryPrefix.size());
        if (const json* value = lookupInEntry(entry, path)) {
            return *value;
        }
        throw ContentError("'${" + std::string(name) + "}': the entry has no '" +
                           std::string(path) + "'");
    }
    throw ContentError(
        "unknown placeholder '${" + std::string(name) +
        "}' (known: ${index}, ${number}, ${number2}, ${entry}, ${entry.<key>}" +
        (entry.group != nullptr ? ", ${group.title}, ${group.first}, ${group.count})" : ")"));
}

// Fills in one template string. With `keepType`, a string that is exactly one placeholder
// becomes the value itself, of whatever JSON type; otherwise each placeholder is written
// into the text, which only strings and numbers can be. "$${" writes a literal "${".
json fillString(const std::string& text, const EntryView& entry, bool keepType) {
    std::size_t i = text.find('$');
    if (i == std::string::npos) {
        return text;  // nothing to fill in
    }
    std::string out(text, 0, i);
    while (i < text.size()) {
        if (text[i] != '$') {
            // find() gives npos when no '$' is left, and std::min turns that into the end of the
            // text.
            const std::size_t next = std::min(text.find('$', i), text.size());
            out.append(text, i, next - i);
            i = next;
            continue;
        }
        // Without this step "$${index}" would write its first '$' and then fill in "${index}".
        // With it the result is the literal "${index}", because the scan goes on after the brace.
        if (text.compare(i, kEscapedOpen.size(), kEscapedOpen) == 0) {
            out += kOpen;
            i += kEscapedOpen.size();
            continue;
        }
        // A '$' that opens nothing, as in "$5", is ordinary text.
        if (text.compare(i, kOpen.size(), kOpen) != 0) {
            out += text[i++];
            continue;
        }
        const std::size_t close = text.find('}', i + kOpen.size());
        if (close == std::string::npos) {
            throw ContentError("unterminated placeholder in \"" + text + "\"");
        }
        const std::string_view name =
            std::string_view(text).substr(i + kOpen.size(), close - i - kOpen.size());
        // With index 2, "Card ${number}" becomes the text "Card 3" here. "${number}" alone skips
        // this step when `keepType` is set, and comes back below as the number 3.
        if (!(keepType && i == 0 && close + 1 == text.size()) &&
            appendChildNumber(name, entry.index, out)) {
            i = close + 1;
            continue;
        }
        json value = placeholderValue(name, entry);
        if (keepType && i == 0 && close + 1 == text.size()) {
            return value;
        }
        if (value.is_string()) {
            out += value.get_ref<const std::string&>();
        } else if (value.is_number()) {
            out += value.dump();
        } else {
            throw ContentError("'${" + std::string(name) + "}' is " + kindOf(value) +
                               ", which cannot stand inside a longer string (\"" + text + "\")");
        }
        i = close + 1;
    }
    return out;
}

// The part of the entry a template string that is exactly "${entry}" or "${entry.<key>}"
// stands for, or null for any other string (or a key the entry does not have: filling it
// in reports that).
const json* wholeEntryPart(const std::string& text, const EntryView& entry) {
    // The first '}' must also be the last character: "${entry.a}/${entry.b}" begins and ends like
    // one placeholder but is two.
    if (!text.starts_with(kOpen) || !text.ends_with('}') || text.find('}') != text.size() - 1) {
        return nullptr;
    }
    const std::string_view name =
        std::string_view(text).substr(kOpen.size(), text.size() - kOpen.size() - 1);
    if (name == "entry") {
        return &entry.whole();
    }
    if (name.starts_with(kEntryPrefix) && validKeyPath(name.substr(kEntryPrefix.size()))) {
        return lookupInEntry(entry, name.substr(kEntryPrefix.size()));
    }
    return nullptr;
}

// For a template's "$base": "${entry...}" naming an object of the entry, that object.
const json* wholeEntryBase(std::string_view key, const json& value, const EntryView& entry) {
    if (key != keys::kBase || !value.is_string()) {
        return nullptr;
    }
    // Pointing at the entry's own object, where fillString() would copy it, lets baseFrom() lend
    // the children list inside it. A part that is missing or is not an object gives null; fill()
    // then treats the key like any other, and the error is raised there.
    const json* part = wholeEntryPart(value.get_ref<const std::string&>(), entry);
    return part != nullptr && part->is_object() ? part : nullptr;
}

// Makes the object a "$base" taken whole from an entry starts from.
using BaseFromEntry = std::function<json(const json&)>;

// The template filled in from one entry: strings (and object keys) through fillString,
// objects with "$base" merged onto their base. A nested "childrenFrom" is left as written:
// its placeholders belong to its own catalogue's entries.
json fill(const json& pattern, const EntryView& entry, const BaseFromEntry& baseFrom) {
    // A value may become any JSON type, so `keepType` is true here. Object keys are filled in with
    // it false, as a key has to stay text.
    if (pattern.is_string()) {
        return fillString(pattern.get_ref<const std::string&>(), entry, true);
    }
    if (pattern.is_array()) {
        json out = json::array();
        for (const json& element : pattern) {
            out.push_back(fill(element, entry, baseFrom));
        }
        return out;
    }
    if (!pattern.is_object()) {
        return pattern;
    }
    json out = json::object();
    const json* entryBase = nullptr;
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
        const std::string_view key = it.key();
        if (key == keys::kChildrenFrom) {
            out[it.key()] = it.value();
        } else if (const json* part = wholeEntryBase(it.key(), it.value(), entry)) {
            // Only remembered for now: the template's other keys must all be filled in before they
            // can be laid over the base.
            entryBase = part;
        } else if (key.find('$') == std::string_view::npos) {
            out[it.key()] = fill(it.value(), entry, baseFrom);  // a key with nothing to fill in
        } else {
            out[fillString(it.key(), entry, false).get<std::string>()] =
                fill(it.value(), entry, baseFrom);
        }
    }
    if (entryBase != nullptr) {
        if (out.contains(keys::kBase)) {
            out[keys::kBase] = *entryBase;  // another key filled in to "$base": as written
        } else {
            // The entry's object is copied as it is, so a "${" in its texts is not filled in.
            // merge_patch() then lays the template over it: objects are joined key by key, a list
            // replaces the base's list whole, and a null removes the key. With base {"a": 1, "b":
            // {"c": 2}} and template {"b": {"d": 3}} the result is {"a": 1, "b": {"c": 2, "d":
            // 3}}.
            json merged = baseFrom(*entryBase);
            merged.merge_patch(out);
            return merged;
        }
    }
    const auto base = out.find(keys::kBase);
    if (base == out.end()) {
        return out;
    }
    if (!base->is_object()) {
        throw ContentError(std::string(keys::kBase) + ": expected an object, got " + base->dump());
    }
    // A base written out in the template has been through fill() by now, so a "$base" inside it is
    // already merged. It is moved out before its key is erased, because erasing would destroy it.
    json merged = std::move(*base);
    out.erase(keys::kBase);
    merged.merge_patch(out);
    return merged;
}

// The template of the children that "buildOnly" leaves empty: its own name, tag, active
// flag and pose, with nothing on the object or under it.
json emptyChildTemplate(const json& pattern) {
    // Only keys written directly in the template are looked up, so a name or pose that would come
    // from its "$base" is not kept. The values are still unfilled here; addChildrenFrom() passes
    // the result through fill() for each empty child.
    json kept = json::object();
    if (!pattern.is_object()) {
        return pattern;  // filling it in reports it
    }
    for (const char* key :
         {keys::kName, keys::kTag, keys::kActive, keys::kPosition, keys::kRotation, keys::kScale}) {
        if (const auto it = pattern.find(key); it != pattern.end()) {
            kept[key] = *it;
        }
    }
    return kept;
}

}  // namespace

bool validContentName(const std::string& name) {
    // A backslash is refused on every platform, because it separates folders on Windows but is an
    // ordinary character in a Linux file name: the same name would mean different files.
    if (name.empty() || name.find('\\') != std::string::npos) {
        return false;
    }
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return false;
    }
    for (const auto& part : path) {
        // Going through the parts refuses "../x" and "a/../b", which would climb, and also "a/",
        // whose trailing slash shows up as an empty last part. Subfolders such as "a/b" are
        // allowed.
        if (part == ".." || part == "." || part.empty()) {
            return false;
        }
    }
    return true;
}

// `engine` may be null. Catalogues then hold just the entries of their files, and a recipe with
// "buildOnly" fails because no chooser can be found.
CatalogueExpansion::CatalogueExpansion(std::filesystem::path contentDirectory, Engine* engine)
    : content_(std::move(contentDirectory)), engine_(engine) {}

std::size_t CatalogueExpansion::chosenEntry(const json& chooserName, std::size_t count) {
    if (!chooserName.is_string()) {
        throw ContentError(std::string(keys::kBuildOnly) + ": expected a chooser's name, got " +
                           chooserName.dump());
    }
    const std::string& name = chooserName.get_ref<const std::string&>();
    const ChildChooser* chooser =
        engine_ != nullptr ? engine_->types().childChooser(name) : nullptr;
    if (chooser == nullptr) {
        throw ContentError(std::string(keys::kBuildOnly) + ": no chooser '" + name +
                           "' is registered");
    }
    // The number is not checked here. One that is `count` or more matches no child, and
    // addChildrenFrom() then leaves all of them empty.
    return (*chooser)(*engine_, count);
}

// Each catalogue is read once and then found by name; one that fails is not stored, so asking
// again reads it again. addChildrenFrom() and origins_ hold pointers to what is returned while
// further catalogues are loaded, so catalogues_ must be a container that leaves its elements in
// place as it grows.
const CatalogueExpansion::Catalogue& CatalogueExpansion::catalogue(const json& name) {
    if (!name.is_string() || !validContentName(name.get<std::string>())) {
        throw ContentError("expected a catalogue name, got " + name.dump());
    }
    const std::string& key = name.get_ref<const std::string&>();
    if (const auto it = catalogues_.find(key); it != catalogues_.end()) {
        return it->second;
    }
    const std::string label =
        std::string(keys::kCatalogueFolder) + "/" + key + keys::kContentExtension;
    const std::filesystem::path path =
        content_ / keys::kCatalogueFolder / (key + keys::kContentExtension);
    if (!std::filesystem::is_regular_file(path)) {
        throw ContentError("no catalogue '" + key + "' (" + label + ")");
    }
    // A large file is indexed, its entries' large values left in the file; a small one is
    // parsed whole and shared between loads.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::shared_ptr<const CatalogueIndex> index;
    std::shared_ptr<const json> document;
    const json* whole = nullptr;
    // file_size() returns the largest possible number when it fails, so without the test of `ec` a
    // failure would pass for a large file. It goes the way of a small file instead.
    if (!ec && size >= kIndexedCatalogueBytes) {
        index = indexCatalogue(path, label);
        whole = index->whole();
        // Without a whole document the index has only the slim entries, and wholeEntry() fetches
        // the rest on demand. If the index does hold the whole document, it goes through the same
        // checks below as a small file.
        if (whole == nullptr) {
            Catalogue made{label, nullptr, index, {}, !index->mayNeedExpanding(), 0, nullptr};
            for (const json& entry : index->slimEntries()) {
                // The entries are kept as pointers into the index, or into the parsed document
                // further down. The catalogue holds a shared pointer to that owner, so they stay
                // good when `made` is moved into the map.
                made.entries.push_back(&entry);
            }
            addSourceEntries(key, made);
            return catalogues_.emplace(key, std::move(made)).first->second;
        }
    } else {
        document = readSharedContentJson(path, label);
        whole = document.get();
    }
    const json& file = *whole;
    // The messages thrown in here do not name the file; the catch below puts the label in front of
    // them.
    try {
        if (!file.is_object()) {
            throw ContentError(std::string("expected {\"") + keys::kEntries + "\": [...]}, got " +
                               kindOf(file));
        }
        checkContentKeys(file, {keys::kCatalogue, keys::kEntries});
        if (const auto title = file.find(keys::kCatalogue);
            title != file.end() && !title->is_string()) {
            throw ContentError(std::string(keys::kCatalogue) + ": expected a string, got " +
                               title->dump());
        }
        const auto entries = file.find(keys::kEntries);
        if (entries == file.end() || !entries->is_array()) {
            throw ContentError(std::string("a catalogue needs an '") + keys::kEntries + "' list");
        }
        for (std::size_t i = 0; i < entries->size(); ++i) {
            if (!(*entries)[i].is_object()) {
                throw ContentError("entry " + std::to_string(i) + ": expected an object, got " +
                                   (*entries)[i].dump());
            }
        }
    } catch (const ContentError& e) {
        throw ContentError(label + ": " + e.what());
    }
    // True means that no directive is in the file, so its lists can be lent without a search.
    // False is the cautious answer and costs only that search, which is why a document taken from
    // the index, where `document` is null, simply gets false.
    const bool plain =
        document != nullptr &&
        !sharedContentMayMention(path, document, {keys::kChildrenFrom, keys::kCatalogueReference});
    Catalogue made{label, document, index, {}, plain, 0, nullptr};
    for (const json& entry : file.at(keys::kEntries)) {
        made.entries.push_back(&entry);
    }
    addSourceEntries(key, made);
    return catalogues_.emplace(key, std::move(made)).first->second;
}

void CatalogueExpansion::addSourceEntries(const std::string& name, Catalogue& catalogue) {
    // Taken before anything is added: wholeEntry() uses it to tell the file's entries from the
    // added ones. With 200 entries in the file, the first added one is number 200.
    catalogue.fileEntries = catalogue.entries.size();
    const CatalogueSource* source =
        engine_ != nullptr ? engine_->types().catalogueSource(name) : nullptr;
    if (source == nullptr) {
        return;
    }
    catalogue.added = (*source)(*engine_, catalogue.fileEntries);
    if (catalogue.added == nullptr) {
        return;
    }
    if (!catalogue.added->is_array()) {
        throw ContentError(catalogue.label + ": the entries added to it are not a list");
    }
    for (const json& entry : *catalogue.added) {
        if (!entry.is_object()) {
            throw ContentError(catalogue.label + ": an entry added to it is not an object");
        }
        // These pointers lead into `added`, which the catalogue keeps for as long as it keeps the
        // pointers.
        catalogue.entries.push_back(&entry);
    }
    // What a source adds is not known to be free of directives.
    catalogue.plain = catalogue.plain && catalogue.added->empty();
}

const json& CatalogueExpansion::wholeEntry(const Catalogue& source, std::size_t i) {
    // In three cases the kept entry is already complete: the catalogue has no index, its index
    // holds the whole document, or the entry was added by a source and was never in the file.
    if (source.index == nullptr || source.index->whole() != nullptr || i >= source.fileEntries) {
        return *source.entries[i];
    }
    const auto key = std::make_pair(source.label, i);
    if (const auto it = wholeEntries_.find(key); it != wholeEntries_.end()) {
        return *it->second;
    }
    // The entry stays in wholeEntries_, so a second placeholder needing it does not fetch it
    // again, and pointers that lookup() returns into it remain usable after this call.
    return *wholeEntries_.emplace(key, source.index->fullEntry(i)).first->second;
}

// Copies an object but puts a marker in place of a children list that holds no directive. The
// marker points into `node`, which must therefore stay alive and unchanged. `knownPlain` skips the
// search when the whole catalogue is known to have no directives.
json CatalogueExpansion::copyLending(const json& node, bool knownPlain) {
    if (!node.is_object()) {
        return node;
    }
    json copy = json::object();
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() != keys::kChildren || !it.value().is_array()) {
            copy.emplace(it.key(), it.value());
        } else if (knownPlain || needsNoExpansion(it.value())) {
            copy.emplace(it.key(), lend(it.value()));
        } else {
            // One directive anywhere below makes this list a real copy, but its plain parts are
            // still lent. If the first child has a plain children list and the second a
            // "childrenFrom", the first child's list becomes a marker and only the second is left
            // to expand.
            json list = json::array();
            for (const json& child : it.value()) {
                list.push_back(copyLending(child, false));
            }
            copy.emplace(it.key(), std::move(list));
        }
    }
    return copy;
}

bool CatalogueExpansion::needsNoExpansion(const json& value) {
    // Verdicts are remembered by address, so a value asked about here must not move, change or be
    // freed while this object is in use. Without them copyLending() would search the same lists
    // again at each level it goes down.
    if (const auto known = plain_.find(&value); known != plain_.end()) {
        return known->second;
    }
    const bool plain = holdsNoDirective(value);
    // Stored only after the search, which may itself add the verdicts of lists further in.
    plain_.emplace(&value, plain);
    return plain;
}

bool CatalogueExpansion::holdsNoDirective(const json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The shortcut below holds only while the two directive keys and the children key
            // begin with '$' or 'c'. A directive renamed to start with another letter would go
            // unnoticed, and its list would be lent unexpanded.
            const std::string& key = it.key();
            // Most keys are neither: the first letter tells without comparing.
            const bool maybeDirective = !key.empty() && (key[0] == '$' || key[0] == 'c');
            if (maybeDirective &&
                (key == keys::kChildrenFrom || key == keys::kCatalogueReference)) {
                return false;
            }
            // A children list's verdict is kept: copyLending() asks it again of each
            // list on the way down.
            const bool plain = maybeDirective && key == keys::kChildren && it.value().is_array()
                                   ? needsNoExpansion(it.value())
                                   : holdsNoDirective(it.value());
            if (!plain) {
                return false;
            }
        }
    } else if (value.is_array()) {
        for (const json& element : value) {
            if (!holdsNoDirective(element)) {
                return false;
            }
        }
    }
    return true;
}

json CatalogueExpansion::lend(const json& list) {
    return marker(Lent{&list, kNoReplacement, nullptr});
}

json CatalogueExpansion::lendReplacing(const json& list, std::size_t index, json replacement) {
    // The marker's record keeps this address, so replacements_ must be a container that leaves its
    // elements in place as it grows.
    const json& kept = replacements_.emplace_back(std::move(replacement));
    return marker(Lent{&list, index, &kept});
}

json CatalogueExpansion::marker(const Lent& lent) {
    // The record's position in lent_ is the number the marker carries, so records must not be
    // removed or reordered while a marker is in use. A binary value is chosen because JSON text
    // has no such type: nothing parsed from a content file can be mistaken for a marker.
    const std::uint64_t number = lent_.size();
    lent_.push_back(lent);
    json::binary_t::container_type bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    return json::binary(std::move(bytes));
}

const CatalogueExpansion::Lent* CatalogueExpansion::lentFor(const json& value) const {
    if (!value.is_binary()) {
        return nullptr;
    }
    const auto& bytes = value.get_binary();
    std::uint64_t number = 0;
    // A binary value of another size, or a number beyond the records, is not one of this object's
    // markers and gives null.
    if (bytes.size() != sizeof number) {
        return nullptr;
    }
    std::memcpy(&number, bytes.data(), sizeof number);
    return number < lent_.size() ? &lent_[number] : nullptr;
}

// Gives the list behind a marker, and any other value back as it is. A marker with a replaced
// element also comes back as itself, since no single stored list has that content; children() is
// the way to read it.
const json& CatalogueExpansion::lent(const json& value) const {
    const Lent* lent = lentFor(value);
    return lent != nullptr && lent->replacement == nullptr ? *lent->list : value;
}

// Reads a children value in any of its forms: a list written in place, a lent list, or a lent list
// with one element replaced. Anything that is not a list is passed on as a null list.
CatalogueExpansion::Children CatalogueExpansion::children(const json& written) const {
    const Lent* lent = lentFor(written);
    if (lent == nullptr) {
        return Children(written.is_array() ? &written : nullptr, kNoReplacement, nullptr);
    }
    return Children(lent->list->is_array() ? lent->list : nullptr, lent->replaced,
                    lent->replacement);
}

json CatalogueExpansion::expand(const json& node, const std::string& file,
                                const std::string& place) {
    // `node` itself is left unchanged, but the result may hold markers that point into it.
    json out = copyLending(node, false);
    expandInPlace(out, file, place);
    return out;
}

void CatalogueExpansion::expandInPlace(json& node, const std::string& file,
                                       const std::string& place) {
    if (!node.is_object()) {
        return;  // the builder reports it
    }
    // Comes before the early return for a lent list, because the node's own fields may refer to a
    // catalogue even when nothing under it needs expanding.
    resolveFieldValues(node, file, place);

    const auto recipe = node.find(keys::kChildrenFrom);
    const auto children = node.find(keys::kChildren);
    if (children != node.end() && children->is_binary()) {
        if (recipe == node.end()) {
            return;  // lent: nothing in it needs expanding
        }
        *children = json(lent(*children));  // children are added to it: a list of its own
    }
    if (children != node.end() && !children->is_array()) {
        if (recipe == node.end()) {
            return;  // the builder reports the bad list
        }
        // With a recipe the bad value cannot be left for later, as the catalogue's children have
        // to be added to this very list.
        throw error(file, place,
                    std::string(keys::kChildren) + ": expected a list, got " + children->dump());
    }
    if (children != node.end()) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            json& child = (*children)[i];
            expandInPlace(child, file, placeOf(child, place, i));
        }
    }
    if (recipe == node.end()) {
        return;
    }
    // The written children come first and the catalogue's follow them. They are already expanded
    // at this point, so only the new ones still need it.
    json list = children != node.end() ? std::move(*children) : json::array();
    addChildrenFrom(*recipe, list, file, place);
    // `recipe` points into `node`, so the key can be erased only once addChildrenFrom() has
    // finished reading it.
    node.erase(keys::kChildrenFrom);
    node[keys::kChildren] = std::move(list);
}

void CatalogueExpansion::resolveFieldValues(json& node, const std::string& file,
                                            const std::string& place) {
    // Component fields: "components": [{"type": ..., "fields": {...}}]. Anything malformed
    // is left for the builder to report.
    if (const auto components = node.find(keys::kComponents);
        components != node.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            json& component = (*components)[i];
            if (!component.is_object()) {
                continue;
            }
            const auto fields = component.find(keys::kFields);
            if (fields == component.end() || !fields->is_object()) {
                continue;
            }
            const auto type = component.find(keys::kType);
            // Used in messages only: the component's type, or its position when the type is
            // missing or is not a string.
            const std::string owner =
                type != component.end() && type->is_string()
                    ? type->get<std::string>()
                    : std::string(keys::kComponents) + "[" + std::to_string(i) + "]";
            for (auto field = fields->begin(); field != fields->end(); ++field) {
                try {
                    // Only the value is replaced and no key is added or removed, so the loop's
                    // iterator stays valid.
                    resolveFieldValue(field.value());
                } catch (const ContentError& e) {
                    throw error(file, place, owner + "." + field.key() + ": " + e.what());
                }
            }
        }
    }
    // Overrides: "override": {"path": {"Type": {"field": value}}}.
    const auto overrides = node.find(keys::kOverride);
    if (overrides == node.end() || !overrides->is_object()) {
        return;
    }
    for (auto byPath = overrides->begin(); byPath != overrides->end(); ++byPath) {
        if (!byPath->is_object()) {
            continue;
        }
        // An empty path means the node itself, so messages then use its own place.
        const std::string target = byPath.key().empty() ? place : place + "/" + byPath.key();
        for (auto byType = byPath->begin(); byType != byPath->end(); ++byType) {
            if (!byType->is_object()) {
                continue;
            }
            for (auto field = byType->begin(); field != byType->end(); ++field) {
                try {
                    resolveFieldValue(field.value());
                } catch (const ContentError& e) {
                    throw error(file, target,
                                std::string(keys::kOverride) + ": " + byType.key() + "." +
                                    field.key() + ": " + e.what());
                }
            }
        }
    }
}

void CatalogueExpansion::resolveFieldValue(json& value) {
    // A field value that is one reference to a large catalogue lends the list its index
    // keeps, so that a scene loaded again neither copies nor frees an entry.
    if (value.is_object() && value.contains(keys::kCatalogueReference)) {
        const std::string* origin = nullptr;
        // Null means that the catalogue has no index to keep lists with; the reference is then
        // resolved below into a copy of its own.
        if (std::shared_ptr<const json> kept = keptCatalogueList(value, origin)) {
            value = lend(*kept);
            // The origin is filed under the kept list's address, because that list is what lent()
            // returns for the marker and what a reader will pass to originOf(). keptLists_ then
            // holds the list for as long as the marker may be read.
            origins_[kept.get()] = origin;
            keptLists_.push_back(std::move(kept));
            return;
        }
    }
    // The value's address stays its own: expanded nodes only move as a whole.
    if (const std::string* origin = resolveReferences(value)) {
        origins_[&value] = origin;
    }
}

// Replaces references at any depth and returns the label of the catalogue they came from, or null
// if there were none. When one value holds several references, the last one reached gives the
// label.
const std::string* CatalogueExpansion::resolveReferences(json& value) {
    const std::string* origin = nullptr;
    if (value.is_object()) {
        if (value.contains(keys::kCatalogueReference)) {
            // The list put in is not searched in turn, so a reference written inside an entry
            // stays as it is.
            value = catalogueList(value, origin);
            return origin;
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (const std::string* inner = resolveReferences(it.value())) {
                origin = inner;
            }
        }
    } else if (value.is_array()) {
        for (json& element : value) {
            if (const std::string* inner = resolveReferences(element)) {
                origin = inner;
            }
        }
    }
    return origin;
}

// Works by address, so it must be given the very value in the expanded node, or the list lent()
// returned for it. A copy has no origin and gives null.
const std::string* CatalogueExpansion::originOf(const json& fieldValue) const {
    const auto it = origins_.find(&fieldValue);
    return it != origins_.end() ? it->second : nullptr;
}

json CatalogueExpansion::catalogueList(const json& reference, const std::string*& label) {
    checkContentKeys(reference,
                     {keys::kCatalogueReference, keys::kCatalogueKey, keys::kCatalogueDefault});
    const Catalogue& source = catalogue(reference.at(keys::kCatalogueReference));
    // Points at the catalogue's own string, which lives as long as its place in catalogues_.
    label = &source.label;
    const auto key = reference.find(keys::kCatalogueKey);
    // Without a key the list is made of the entries themselves, as written and in order.
    if (key == reference.end()) {
        json list = json::array();
        for (std::size_t i = 0; i < source.entries.size(); ++i) {
            list.push_back(wholeEntry(source, i));
        }
        return list;
    }
    if (!key->is_string() || !validKeyPath(key->get_ref<const std::string&>())) {
        throw ContentError(std::string(keys::kCatalogueKey) +
                           ": expected a key such as \"info\" or \"info.time\", got " +
                           key->dump());
    }
    const std::string& path = key->get_ref<const std::string&>();
    // The list has one element for each entry, so positions match entry numbers. With key
    // "info.time" and default 0, the entries {"info": {"time": 3}} and {"info": {}} give [3, 0];
    // without the default, entry 1 is an error. A null written in the entry counts as present and
    // is kept.
    const auto fallback = reference.find(keys::kCatalogueDefault);
    json list = json::array();
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
        bool leftInFile = false;
        const json* value = lookup(*source.entries[i], path, &leftInFile);
        if (leftInFile) {
            value = lookup(wholeEntry(source, i), path);
        }
        if (value == nullptr && fallback != reference.end()) {
            value = &*fallback;
        }
        if (value == nullptr) {
            throw ContentError(source.label + ": entry " + std::to_string(i) +
                               ": the entry has no '" + path + "'");
        }
        list.push_back(*value);
    }
    return list;
}

std::shared_ptr<const json> CatalogueExpansion::keptCatalogueList(const json& reference,
                                                                  const std::string*& label) {
    checkContentKeys(reference,
                     {keys::kCatalogueReference, keys::kCatalogueKey, keys::kCatalogueDefault});
    const Catalogue& source = catalogue(reference.at(keys::kCatalogueReference));
    if (source.index == nullptr) {
        return nullptr;
    }
    label = &source.label;
    // The content depends on the reference and on the entries a source added, so both are handed
    // over along with the function that makes the list. `made` is a throwaway, as `label` is
    // already set.
    return source.index->keptList(reference.dump(), source.added, [&] {
        const std::string* made = nullptr;
        return catalogueList(reference, made);
    });
}

std::vector<CatalogueGroup> CatalogueExpansion::groupsOf(const Catalogue& source, const json& key) {
    if (!key.is_string() || !validKeyPath(key.get_ref<const std::string&>())) {
        throw ContentError(std::string(keys::kGroupBy) +
                           ": expected a key such as \"set\" or \"info.set\", got " + key.dump());
    }
    const std::string& path = key.get_ref<const std::string&>();
    std::vector<CatalogueGroup> groups;
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
        bool leftInFile = false;
        const json* value = lookup(*source.entries[i], path, &leftInFile);
        if (leftInFile) {
            value = lookup(wholeEntry(source, i), path);
        }
        const std::string title =
            value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
        // A group is a run of neighbours, not all the entries that share a title. Titles "A",
        // none, "A", "B", "A" give three groups: A from 0 with 3 entries, B from 3 with 1, and A
        // from 4 with 1. The first entry opens a group even without a title, so the counts add up
        // to the number of entries.
        if (groups.empty() || (!title.empty() && title != groups.back().title)) {
            groups.push_back(CatalogueGroup{title, i, 1});
        } else {
            ++groups.back().count;
        }
    }
    return groups;
}

void CatalogueExpansion::addChildrenFrom(const json& recipe, json& list, const std::string& file,
                                         const std::string& place) {
    const std::string label = keys::kChildrenFrom;
    const Catalogue* source = nullptr;
    std::string name;
    try {
        if (!recipe.is_object()) {
            throw ContentError(std::string("expected {\"") + keys::kCatalogue + "\": ..., \"" +
                               keys::kTemplate + "\": {...}}, got " + recipe.dump());
        }
        checkContentKeys(recipe,
                         {keys::kCatalogue, keys::kTemplate, keys::kBuildOnly, keys::kGroupBy});
        const auto catalogueName = recipe.find(keys::kCatalogue);
        if (catalogueName == recipe.end()) {
            throw ContentError(std::string("needs a '") + keys::kCatalogue + "' name");
        }
        if (!recipe.contains(keys::kTemplate)) {
            throw ContentError(std::string("needs a '") + keys::kTemplate + "'");
        }
        source = &catalogue(*catalogueName);
        name = catalogueName->get<std::string>();
        // A catalogue whose entries make children from itself would never end.
        if (const auto it = std::find(expanding_.begin(), expanding_.end(), name);
            it != expanding_.end()) {
            // The chain starts where the name was first met: with x, a and b being expanded,
            // asking for a again reports "a -> b -> a" and leaves x out.
            std::string chain;
            for (auto step = it; step != expanding_.end(); ++step) {
                chain += *step + " -> ";
            }
            throw ContentError("catalogue cycle: " + chain + name);
        }
    } catch (const ContentError& e) {
        throw error(file, place, label + ": " + e.what());
    }

    const json& pattern = recipe.at(keys::kTemplate);
    std::vector<CatalogueGroup> groups;
    const auto groupBy = recipe.find(keys::kGroupBy);
    if (groupBy != recipe.end()) {
        try {
            groups = groupsOf(*source, *groupBy);
        } catch (const ContentError& e) {
            throw error(file, place, label + ": " + e.what());
        }
    }
    const bool grouped = groupBy != recipe.end();
    // With "groupBy" there is one child for each group, and the number a chooser returns then
    // picks a group, not an entry.
    const std::size_t count = grouped ? groups.size() : source->entries.size();
    std::optional<std::size_t> chosen;  // none: every child built in full
    if (const auto only = recipe.find(keys::kBuildOnly); only != recipe.end()) {
        try {
            chosen = chosenEntry(*only, count);
        } catch (const ContentError& e) {
            throw error(file, place, label + ": " + e.what());
        }
    }
    const json emptyPattern = chosen.has_value() ? emptyChildTemplate(pattern) : json();
    // Made once for all the children: `at` names the entry being filled in.
    std::size_t at = 0;
    const std::function<const json&()> whole = [this, source, &at]() -> const json& {
        return wholeEntry(*source, at);
    };
    const BaseFromEntry baseFrom = [this, source](const json& base) {
        return copyLending(base, source->plain);
    };
    // Added to a child's number to give its slot: after two written children, the catalogue's
    // first child stands in slot 2.
    const std::size_t before = list.size();  // children written before the catalogue's
    // Fills in the template for child `i`, its messages naming the entry.
    const auto fillChild = [&](std::size_t i, const json& from) {
        // Must be set before fill(), because `whole` reads it when a placeholder asks for the
        // complete entry. A group's child is filled in from the first entry of its run.
        at = grouped ? groups[i].first : i;
        try {
            json child = fill(
                from, EntryView{i, *source->entries[at], whole, grouped ? &groups[i] : nullptr},
                baseFrom);
            // A template that is a single placeholder can turn into any JSON value, so the result
            // has to be checked after filling in.
            if (!child.is_object()) {
                throw ContentError("the template made " + child.dump() +
                                   ", expected an object definition");
            }
            return child;
        } catch (const ContentError& e) {
            throw error(
                file, place,
                label + ": " + source->label + ": entry " + std::to_string(at) + ": " + e.what());
        }
    };
    // The one child built in full: expanded in turn, messages naming its entry.
    const auto fullChild = [&](std::size_t i) {
        json child = fillChild(i, pattern);
        const std::string origin = source->label + " entry " + std::to_string(at);
        // Recorded on the child before it is expanded. The same text goes into the file name of
        // messages, so an error deeper down tells which entry led to it.
        child[keys::kOrigin] = origin;
        const std::string childPlace = placeOf(child, place, before + i);
        expandInPlace(child, file + " (" + origin + ")", childPlace);
        return child;
    };
    // A large catalogue keeps the empty children with its index, so a load lends them all
    // and adds only the child it builds.
    if (chosen.has_value() && !grouped && list.empty() && source->index != nullptr) {
        // The lent list becomes the whole children list, so this way is open only when no children
        // were written. Groups are left out because the text the list is kept under names just the
        // empty template and would not tell grouped children from ungrouped ones.
        std::shared_ptr<const json> empties = source->index->keptList(
            std::string(keys::kBuildOnly) + " " + emptyPattern.dump(), source->added, [&] {
                json made = json::array();
                for (std::size_t i = 0; i < count; ++i) {
                    made.push_back(fillChild(i, emptyPattern));
                }
                return made;
            });
        if (*chosen >= count) {
            list = lend(*empties);  // a chooser outside the entries builds none
        } else {
            // Guards only the child built in full: the empty children are not expanded, so they
            // cannot lead back to this catalogue.
            expanding_.push_back(name);
            try {
                list = lendReplacing(*empties, *chosen, fullChild(*chosen));
            } catch (...) {
                // Removed on failure as well, or a caller that catches the error and goes on would
                // later be told of a cycle that is not there.
                expanding_.pop_back();
                throw;
            }
            expanding_.pop_back();
        }
        // The marker points into this list, so it has to be held beyond this call.
        keptLists_.push_back(std::move(empties));
        return;
    }
    // The name stays listed while the children are expanded, so that a recipe further down naming
    // this catalogue again is caught as a cycle.
    expanding_.push_back(name);
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (chosen.has_value() && i != *chosen) {
                // Nothing on it or under it, and all of it written in the template: it needs
                // no expanding, and a message about it names the file the template is in.
                list.push_back(fillChild(i, emptyPattern));
                continue;
            }
            json child = fullChild(i);
            list.push_back(std::move(child));
        }
    } catch (...) {
        expanding_.pop_back();
        throw;
    }
    expanding_.pop_back();
}

}  // namespace platform
