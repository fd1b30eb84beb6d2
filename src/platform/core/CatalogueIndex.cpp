/*
 * Indexes a catalogue file without holding its whole text: a scan takes it piece by piece, records
 * each entry's byte span and builds a slim copy in which long values give way to markers. Whatever
 * the scan does not accept makes it throw, and indexCatalogue() then parses the file whole into
 * the same index. Finished indexes sit in a process-wide map and are reused while the file's size,
 * write time and inode stay the same. Full entries are read back later by their spans, after the
 * same identity check. Separate mutexes guard the map, the entries read back and the kept lists;
 * none is held while a file is scanned or a list is made.
 */
#include "CatalogueIndex.h"

#include <simdjson.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/ContentJson.h"
#include "platform/core/ContentKeys.h"

namespace platform {

namespace {

// The file is read in pieces this large, so the whole text is never held at once.
constexpr std::size_t kPieceBytes = 256u << 10;
// Entries read back and kept: the level played, and the one before or after it.
constexpr std::size_t kEntriesKeptRead = 4;
// A marker's binary subtype, told apart from the expansion's lent lists (no subtype).
constexpr std::uint8_t kLeftInFileSubtype = 0x4c;

// What must stay equal for recorded byte spans to be used again. The inode tells apart a file put
// in place of the old one with the same size and write time.
struct FileIdentity {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    std::uint64_t inode = 0;
};

// Gives nothing as soon as one of the three lookups fails, so a caller never compares a
// half-filled identity.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    std::error_code ec;
    FileIdentity id;
    id.size = std::filesystem::file_size(file, ec);
    if (ec) {
        return std::nullopt;
    }
    id.written = std::filesystem::last_write_time(file, ec);
    if (ec) {
        return std::nullopt;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Whether `word` occurs in `text`, found through its character at `pivot`, one that content
// seldom writes: memchr skips to each of those far quicker than memmem looks for a word
// whose first letter is common.
bool contains(std::string_view text, std::string_view word, std::size_t pivot) {
    // Starting `pivot` characters in means a hit can be stepped back to the word's start without
    // leaving the text. For "xchildrenFrom" and pivot 8, the 'F' is found at 9, the start is 1,
    // and the 12 characters left are enough to compare.
    const char* at = text.data() + pivot;
    const char* const end = text.data() + text.size();
    while (at < end) {
        const void* found = std::memchr(at, word[pivot], static_cast<std::size_t>(end - at));
        if (found == nullptr) {
            return false;
        }
        const char* start = static_cast<const char*>(found) - pivot;
        if (static_cast<std::size_t>(end - start) >= word.size() &&
            std::memcmp(start, word.data(), word.size()) == 0) {
            return true;
        }
        at = static_cast<const char*>(found) + 1;
    }
    return false;
}

bool mentionsDirective(std::string_view text) {
    return contains(text, keys::kChildrenFrom, 8) ||        // the 'F'
           contains(text, keys::kCatalogueReference, 0) ||  // the '$'
           contains(text, "\\u", 0);
}

constexpr std::array<bool, 256> stops(std::string_view chars) {
    std::array<bool, 256> table{};
    for (const char c : chars) {
        // The cast matters where char is signed: a byte of UTF-8 text above 127 would otherwise
        // become a negative index.
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}
// What ends a run of string text; what opens or closes anything below an entry's keys.
constexpr std::array<bool, 256> kStringStop = stops("\"\\");
// Commas and colons are left out because they are acted on no deeper than an entry's own keys;
// below that, only strings and brackets change the scan's state.
constexpr std::array<bool, 256> kNestingStop = stops("\"{}[]");

}  // namespace

// Thrown inside the scan for anything it leaves to the thorough parser.
struct HandOver {};

// The quick scan: a structural pass over the text that finds each entry of the top-level
// "entries" list and, inside it, the span of each top-level value. Entries are checked
// whole by simdjson as they end, so what the scan accepts is valid JSON.
class CatalogueScan {
  public:
    // Writes straight into the index as entries end, so after a HandOver the index holds a partial
    // result that the caller has to clear.
    explicit CatalogueScan(CatalogueIndex& index) : index_(index) {}

    // Pieces must come in file order, with `at` the file offset of data[0]. All state that crosses
    // a piece's end lives in members, so a piece may stop inside a key, an escape or an entry.
    void feed(const char* data, std::size_t n, std::uint64_t at) {
        // Zero is right for an entry carried over from the previous piece: its text goes on at
        // this piece's first byte. An entry that opens in this piece sets its own start below.
        std::size_t entryFrom = 0;  // where the entry's text in this piece starts
        for (std::size_t i = 0; i < n; ++i) {
            // Most of the text lies inside strings and inside an entry's values, where only
            // a few characters matter (simdjson checks the rest as each entry ends).
            if (inString_ && !capturing_ && !escaped_) {
                // Stops on the quote or backslash itself, which is then handled below. Keys being
                // captured and the character after a backslash do not take this path, since each
                // must be looked at singly.
                while (i < n && !kStringStop[static_cast<unsigned char>(data[i])]) {
                    ++i;
                }
            } else if (!inString_ && stack_.size() > kEntryValueDepth) {
                while (i < n && !kNestingStop[static_cast<unsigned char>(data[i])]) {
                    ++i;
                }
            }
            if (i == n) {
                break;
            }
            const char c = data[i];
            if (inString_) {
                if (capturing_) {
                    captured_.push_back(c);
                }
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                    if (capturing_) {
                        throw HandOver{};  // an escaped key: rare, and for the parser
                    }
                } else if (c == '"') {
                    inString_ = false;
                    if (capturing_) {
                        captured_.pop_back();
                        capturing_ = false;
                        keyDone();
                    }
                }
                continue;
            }
            if (isSpace(c)) {
                continue;
            }
            const std::size_t depth = stack_.size();
            checkTopLevel(c, depth);
            // After an entry, only a comma or the list's end may follow, so two entries with no
            // comma between them go to the parser.
            if (depth == 2 && inEntries_ && !expectElement_ && c != ',' && c != ']') {
                throw HandOver{};
            }
            if (depth == 2 && inEntries_ && expectElement_) {
                // "[]" passes and gives no entries, while in "[{},]" the bracket comes straight
                // after a comma and is refused.
                if (c != '{' && !(c == ']' && !afterComma_)) {
                    throw HandOver{};  // an entry that is not an object, or a stray comma
                }
                if (c == '{') {
                    entryStart_ = at + i;
                    entryFrom = i;
                    entryText_.clear();
                    values_.clear();
                    inEntry_ = true;
                }
                expectElement_ = false;
            }
            // Updated only after the checks above, which need to know whether the previous
            // significant character was a comma.
            afterComma_ = c == ',';
            switch (c) {
                case '"':
                    inString_ = true;
                    // Only keys at two depths are captured: those of the file's object (1) and
                    // those of an entry (3). Other strings are skipped without being copied.
                    if ((depth == 1 || depth == 3) && stack_.back().isObject &&
                        stack_.back().expectKey) {
                        if (depth == 1 || inEntry_) {
                            capturing_ = true;
                            captured_.clear();
                        }
                    }
                    break;
                case ':':
                    if (depth == 0 || !stack_.back().isObject) {
                        throw HandOver{};
                    }
                    stack_.back().expectKey = false;
                    if (depth == 3 && inEntry_) {
                        // Offsets are relative to the entry's opening brace, so they index
                        // entryText_ however the pieces fall. In {"id":7,"n":"x"} the value of
                        // "id" runs from 6 to 7 and that of "n" from 12 to 15.
                        valueFrom_ = at + i + 1 - entryStart_;
                    }
                    break;
                case ',':
                    if (depth == 0) {
                        throw HandOver{};
                    }
                    if (stack_.back().isObject) {
                        stack_.back().expectKey = true;
                    }
                    if (depth == 3 && inEntry_) {
                        valueEnds(at + i - entryStart_);
                    }
                    if (depth == 2 && inEntries_) {
                        expectElement_ = true;
                    }
                    break;
                case '{':
                case '[':
                    open(c == '{');
                    if (depth == 1 && topKey_ == keys::kEntries && c == '[') {
                        if (entriesSeen_) {
                            throw HandOver{};  // a second list: the parser keeps the last
                        }
                        inEntries_ = true;
                        entriesSeen_ = true;
                        expectElement_ = true;
                    }
                    if (depth == 0) {
                        topSeen_ = true;
                    }
                    break;
                case '}':
                case ']':
                    if (depth == 0 || stack_.back().isObject != (c == '}')) {
                        throw HandOver{};
                    }
                    // The last value has no comma after it, so the brace ends it. In an empty
                    // entry no value is open and there is nothing to add.
                    if (depth == 3 && inEntry_) {
                        if (valueFrom_ != kNone) {
                            valueEnds(at + i - entryStart_);
                        }
                        // Takes in the closing brace. entryEnds() then clears inEntry_, so the
                        // append at the end of the piece does not add this text a second time.
                        entryText_.append(data + entryFrom, i + 1 - entryFrom);
                        entryEnds();
                    }
                    if (depth == 2 && inEntries_) {
                        inEntries_ = false;
                    }
                    stack_.pop_back();
                    break;
                default:
                    break;
            }
        }
        // An entry still open at the end of the piece saves its text so far, because the caller
        // reuses the buffer for the next piece.
        if (inEntry_) {
            entryText_.append(data + entryFrom, n - entryFrom);
        }
    }

    // Call once after the last piece. It turns away empty files, files cut off midway and files
    // without an "entries" list, none of which feed() can notice by itself.
    void finish() {
        if (!stack_.empty() || inString_ || !topSeen_ || !entriesSeen_) {
            throw HandOver{};
        }
    }

  private:
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    // Depth of an entry's own keys: the file's object, its "entries" list, the entry.
    static constexpr std::size_t kEntryValueDepth = 3;

    // One open bracket. In an object, expectKey is true from the opening brace or a comma until
    // the next colon, which is how a key is told from a string value.
    struct Level {
        bool isObject;
        bool expectKey;
    };

    void open(bool isObject) {
        stack_.push_back(Level{isObject, isObject});
        if (stack_.size() > static_cast<std::size_t>(kMaxContentNesting)) {
            throw HandOver{};
        }
    }

    void keyDone() {
        if (stack_.size() == 1) {
            if (captured_ != keys::kCatalogue && captured_ != keys::kEntries) {
                throw HandOver{};  // an unknown key: the shape check words it
            }
            // The flags set here are used up in order by checkTopLevel(): first the colon, then
            // the first character of the value.
            topKey_ = captured_;
            topValueFirst_ = true;
            needColon_ = true;
            sawTopKey_ = true;
        } else {
            valueKey_ = captured_;
        }
    }

    // The grammar of the file's top object, which no parser sees: key, colon, the value
    // its key allows, then a comma or the end. Inside it each entry is parsed whole.
    void checkTopLevel(char c, std::size_t depth) {
        // Nothing but one object may stand at the top, so any text after its closing brace is
        // refused as well.
        if (depth == 0 && (c != '{' || topSeen_)) {
            throw HandOver{};
        }
        if (depth != 1) {
            return;
        }
        if (needColon_) {
            if (c != ':') {
                throw HandOver{};
            }
            needColon_ = false;
            return;
        }
        if (stack_.back().expectKey) {
            if (c != '"' && !(c == '}' && !afterComma_ && !sawTopKey_)) {
                throw HandOver{};
            }
            return;
        }
        if (topValueFirst_) {
            topValueFirst_ = false;
            if ((topKey_ == keys::kEntries && c != '[') ||
                (topKey_ == keys::kCatalogue && c != '"')) {
                throw HandOver{};
            }
            return;
        }
        // The value's first character has been dealt with and its inside is scanned as a string or
        // at a greater depth, so what shows up here comes after the value.
        if (c != ',' && c != '}') {
            throw HandOver{};
        }
    }

    void valueEnds(std::uint64_t end) {
        values_.push_back(Value{valueKey_, valueFrom_, end});
        // With no value open, a closing brace right after this adds no second span.
        valueFrom_ = kNone;
    }

    // Runs with the entry's text complete. simdjson has to accept the text before the spans are
    // used, since the scan itself ignores most characters inside values.
    void entryEnds() {
        inEntry_ = false;
        expectElement_ = false;
        const simdjson::padded_string padded(entryText_);
        simdjson::dom::element checked;
        if (parser_.parse(padded).get(checked) != simdjson::SUCCESS) {
            throw HandOver{};
        }
        if (!index_.mayNeedExpanding_ && mentionsDirective(entryText_)) {
            index_.mayNeedExpanding_ = true;
        }
        json slim = json::object();
        for (const Value& v : values_) {
            const std::string_view text =
                std::string_view(entryText_).substr(v.from, v.to - v.from);
            // The marker carries the key's own bytes and the subtype that isLeftInFile() tests.
            // The key thus stays visible in the slim entry, and the value is had through
            // fullEntry().
            if (text.size() > kKeptValueBytes) {
                json::binary_t::container_type bytes(v.key.begin(), v.key.end());
                slim[v.key] = json::binary(std::move(bytes), kLeftInFileSubtype);
                continue;
            }
            std::optional<json> value = parseJsonFast(text);
            if (!value) {
                throw HandOver{};  // a value the quick parser does not vouch for
            }
            // When an entry repeats a key, the later value replaces the earlier one.
            slim[v.key] = std::move(*value);
        }
        // Both lists grow together, so entry i of one is entry i of the other.
        index_.slim_.push_back(std::move(slim));
        index_.spans_.emplace_back(entryStart_, entryText_.size());
    }

    struct Value {
        std::string key;
        std::uint64_t from;
        std::uint64_t to;
    };

    CatalogueIndex& index_;
    simdjson::dom::parser parser_;
    std::vector<Level> stack_;
    bool inString_ = false;
    bool escaped_ = false;
    bool capturing_ = false;
    std::string captured_;
    bool topSeen_ = false;
    bool entriesSeen_ = false;
    bool topValueFirst_ = false;
    bool needColon_ = false;
    bool sawTopKey_ = false;
    bool afterComma_ = false;
    std::string topKey_;
    bool inEntries_ = false;
    bool expectElement_ = false;
    bool inEntry_ = false;
    // Offset in the file of the current entry's opening brace; the offsets in values_ count from
    // here.
    std::uint64_t entryStart_ = 0;
    std::string entryText_;
    std::string valueKey_;
    std::uint64_t valueFrom_ = kNone;
    std::vector<Value> values_;
};

bool CatalogueIndex::isLeftInFile(const json& value) {
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == kLeftInFileSubtype;
}

std::shared_ptr<const json> CatalogueIndex::fullEntry(std::size_t i) const {
    if (whole_ != nullptr) {
        // Shares ownership with the whole document, so the entry returned keeps that document
        // alive.
        return std::shared_ptr<const json>(whole_, &whole_->at(keys::kEntries).at(i));
    }
    // Held through the file read too, so a second caller waiting for the same entry finds it kept
    // instead of reading it again.
    std::lock_guard lock(readMutex_);
    for (auto it = read_.begin(); it != read_.end(); ++it) {
        if (it->first == i) {
            // Keeps the list ordered from least to most recently used: with entries 4, 7, 9 kept,
            // a hit on 4 leaves 7, 9, 4. The front is therefore the one dropped when the list is
            // full.
            std::rotate(it, it + 1, read_.end());
            return read_.back().second;
        }
    }
    // The span is a bare byte range, so in a changed file it could cut out some other text. A file
    // that is gone fails here too, with the same message.
    const std::optional<FileIdentity> now = identityOf(file_);
    if (!now || now->size != size_ || now->written != written_ || now->inode != inode_) {
        throw ContentError(label_ + ": the file changed while it was being read; load again");
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text(static_cast<std::size_t>(spans_.at(i).second), '\0');
    in.seekg(static_cast<std::streamoff>(spans_[i].first));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // One test covers opening, seeking and reading, since a stream that fails at one step stays
    // failed; a read that comes up short fails as well.
    if (!in) {
        throw ContentError(label_ + ": cannot read the file");
    }
    auto entry = std::make_shared<const json>(
        parseContentFile(text, label_ + " entry " + std::to_string(i)));
    if (read_.size() == kEntriesKeptRead) {
        read_.erase(read_.begin());
    }
    read_.emplace_back(i, entry);
    return entry;
}

namespace {

struct Indexes {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const CatalogueIndex>> byPath;
};

// Built on first use, which the language makes safe between threads.
Indexes& indexes() {
    static Indexes kept;
    return kept;
}

}  // namespace

std::shared_ptr<const json> CatalogueIndex::keptList(const std::string& key,
                                                     const std::shared_ptr<const json>& added,
                                                     const std::function<json()>& make) const {
    {
        std::lock_guard lock(listsMutex_);
        // `added` is compared by pointer, not by content. The kept record holds on to it, so its
        // address cannot be taken by a newer list and match by accident.
        if (const auto it = lists_.find(key); it != lists_.end() && it->second.added == added) {
            return it->second.list;
        }
    }
    // Made unlocked: making it reads entries back through fullEntry().
    auto made = std::make_shared<const json>(make());
    std::lock_guard lock(listsMutex_);
    // Two threads may both make the list; the later one stays in the map, and each caller still
    // holds a valid list of its own.
    lists_[key] = Kept{added, made};
    return made;
}

std::shared_ptr<const CatalogueIndex> indexCatalogue(const std::filesystem::path& file,
                                                     const std::string& label) {
    // Taken before the file is read: if the file changes during the scan, the index carries the
    // old identity, and the next call or read-back sees the mismatch.
    const std::optional<FileIdentity> id = identityOf(file);
    if (!id) {
        throw ContentError(label + ": cannot open the file");
    }
    // Different spellings of a path, such as "a/../b.json" and "b.json", share one index. The
    // label is not part of the key, so a reused index keeps the label it was first made with.
    const std::string key = std::filesystem::absolute(file).lexically_normal().string();
    Indexes& kept = indexes();
    {
        std::lock_guard lock(kept.mutex);
        if (const auto it = kept.byPath.find(key);
            it != kept.byPath.end() && it->second->size_ == id->size &&
            it->second->written_ == id->written && it->second->inode_ == id->inode) {
            return it->second;
        }
    }
    auto index = std::make_shared<CatalogueIndex>();
    index->file_ = file;
    index->label_ = label;
    index->size_ = id->size;
    index->written_ = id->written;
    index->inode_ = id->inode;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw ContentError(label + ": cannot open the file");
        }
        CatalogueScan scan(*index);
        std::vector<char> piece(kPieceBytes);
        std::uint64_t at = 0;
        // The last read usually falls short and ends the loop, but its bytes are still fed because
        // gcount() tells how many arrived.
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            scan.feed(piece.data(), got, at);
            at += got;
        }
        if (in.bad()) {
            throw ContentError(label + ": cannot read the file");
        }
        scan.finish();
    } catch (const HandOver&) {
        // Drops what the scan had gathered before it gave up. As the text was not searched to its
        // end, the index has to say that it may need expanding.
        index->slim_.clear();
        index->spans_.clear();
        index->mayNeedExpanding_ = true;
        index->whole_ = std::make_shared<const json>(readContentJson(file, label));
    }
    std::lock_guard lock(kept.mutex);
    // Reached only on success, so a file that fails to load is tried afresh next time. An outdated
    // index is replaced here, while those still holding it keep it alive.
    kept.byPath[key] = index;
    return index;
}

void forgetCatalogueIndexes() {
    Indexes& kept = indexes();
    std::lock_guard lock(kept.mutex);
    // Lets go of the map's share only; an index still held elsewhere lives on until its last
    // holder releases it.
    kept.byPath.clear();
}

}  // namespace platform
