/*
 * Reads translations in gettext's PO format and looks them up by msgid. parse goes line by line,
 * with entry holding what has been gathered so far and part telling which string a bare quoted
 * line continues. A new entry, a fuzzy mark or the end of the text closes the entry before it.
 * Only plain, finished translations are stored, so find returns null for the others. Malformed
 * input throws ContentError with the file label and line number.
 */
#include "platform/core/MessageCatalogue.h"

#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

struct Entry {
    std::string msgid;
    std::string msgstr;
    bool fuzzy = false;
    bool hasContext = false;
    bool plural = false;
    // Tells a header, whose msgid is empty, from an entry that has not begun.
    bool started = false;
};

enum class Part { None, Context, Id, IdPlural, Str };

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    throw ContentError(file + ":" + std::to_string(line) + ": " + what);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // The carriage return is dropped here, so text with Windows line endings parses as well.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A quoted string of the format, escapes decoded.
std::string unquote(std::string_view s, const std::string& file, int line) {
    s = trimmed(s);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
        fail(file, line, "expected a quoted string");
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            fail(file, line, "a quote inside a string must be written \\\"");
        }
        if (c == '\\') {
            // Catches a backslash right before the closing quote: in "ab\" it has index 3 of 5
            // characters, and 3 + 2 reaches the size.
            if (i + 2 >= s.size()) {
                fail(file, line, "a string ends in a lone backslash");
            }
            const char e = s[++i];
            switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                default:
                    fail(file, line, std::string("unknown escape \\") + e);
            }
        }
        out += c;
    }
    return out;
}

// The value of one "Name: value" line of the header.
std::string headerField(const std::string& header, std::string_view name) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string::npos) {
            end = header.size();
        }
        const std::string_view line(header.data() + start, end - start);
        // The colon must follow the name directly, so that asking for Language does not match a
        // Language-Team line.
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            return std::string(trimmed(line.substr(name.size() + 1)));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

MessageCatalogue MessageCatalogue::parse(std::string_view text, const std::string& fileLabel) {
    MessageCatalogue catalogue;
    Entry entry;
    Part part = Part::None;
    bool nextFuzzy = false;
    // Closes the current entry, and does nothing if none has begun, so it can be called
    // repeatedly.
    auto finish = [&] {
        if (!entry.started) {
            return;
        }
        // An empty msgid marks the header, which is read even when it is flagged fuzzy.
        if (entry.msgid.empty()) {
            catalogue.language_ = headerField(entry.msgstr, "Language");
            catalogue.languageName_ = headerField(entry.msgstr, "X-Language-Name");
        } else if (!entry.fuzzy && !entry.hasContext && !entry.plural && !entry.msgstr.empty()) {
            // If a msgid occurs twice, the later translation replaces the earlier one.
            catalogue.messages_[entry.msgid] = entry.msgstr;
        }
        entry = Entry{};
        part = Part::None;
    };

    int lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        // For a last line without a newline, end is the text size, so start moves one past it and
        // the loop stops.
        start = end + 1;
        ++lineNo;
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            if (line.starts_with("#~")) {
                continue;  // obsolete: kept by msgmerge for translators, never shown
            }
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) {
                // The mark stands ahead of the entry it describes, so the previous one is closed
                // first and the flag waits in nextFuzzy until begin picks it up.
                finish();
                nextFuzzy = true;
            }
            continue;
        }
        auto begin = [&](Part p) {
            // A msgid right after a msgctxt belongs to the entry the context opened; any other
            // msgid opens a new one.
            if (p == Part::Context || (p == Part::Id && part != Part::Context)) {
                finish();
                entry.started = true;
                entry.fuzzy = nextFuzzy;
                nextFuzzy = false;
            }
            part = p;
        };
        if (line.front() == '"') {
            const std::string more = unquote(line, fileLabel, lineNo);
            switch (part) {
                case Part::Id:
                    entry.msgid += more;
                    break;
                case Part::Str:
                    entry.msgstr += more;
                    break;
                case Part::Context:
                case Part::IdPlural:
                    break;
                case Part::None:
                    fail(fileLabel, lineNo, "a string continues no msgid or msgstr");
            }
        } else if (line.starts_with("msgctxt ")) {
            begin(Part::Context);
            // Has to follow begin, which replaces the entry and would wipe the flag.
            entry.hasContext = true;
            // Decoded only so that a malformed string is reported; the text is dropped, as entries
            // with a context are not stored.
            unquote(line.substr(8), fileLabel, lineNo);
        } else if (line.starts_with("msgid_plural ")) {
            if (part != Part::Id) {
                fail(fileLabel, lineNo, "msgid_plural comes right after a msgid");
            }
            part = Part::IdPlural;
            entry.plural = true;
            unquote(line.substr(13), fileLabel, lineNo);
        } else if (line.starts_with("msgid ")) {
            begin(Part::Id);
            entry.msgid = unquote(line.substr(6), fileLabel, lineNo);
        } else if (line.starts_with("msgstr[")) {
            // Str is accepted as well, because msgstr[1] follows msgstr[0].
            if (part != Part::IdPlural && part != Part::Str) {
                fail(fileLabel, lineNo, "msgstr[n] belongs after a msgid_plural");
            }
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                fail(fileLabel, lineNo, "msgstr[ is not closed");
            }
            part = Part::Str;
            // Plural forms are checked for syntax but not kept.
            unquote(line.substr(close + 1), fileLabel, lineNo);
        } else if (line.starts_with("msgstr ")) {
            if (part != Part::Id) {
                fail(fileLabel, lineNo, "msgstr comes right after its msgid");
            }
            part = Part::Str;
            entry.msgstr = unquote(line.substr(7), fileLabel, lineNo);
        } else {
            fail(fileLabel, lineNo, "expected msgid, msgstr, a string or a comment");
        }
    }
    // The last entry has no successor to close it.
    finish();
    return catalogue;
}

// An empty msgid would mean the header, so it finds nothing. The pointer refers to text inside the
// catalogue and must not outlive it.
const std::string* MessageCatalogue::find(std::string_view msgid) const {
    if (msgid.empty()) {
        return nullptr;
    }
    const auto it = messages_.find(msgid);
    return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace platform
