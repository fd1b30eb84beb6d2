#pragma once
// One language's message catalogue, read from a gettext `.po` file: the English source
// text (the msgid) maps to its translation (the msgstr).
//
// What the reader takes: `msgid`/`msgstr` pairs with their continuation lines and C
// escapes (\n \t \" \\), comments, and the header entry (the empty msgid), whose
// `Language` and `X-Language-Name` fields name the language. What it leaves out, so an
// unfinished translation shows the English text rather than a wrong one: entries marked
// `#, fuzzy`, entries with an empty msgstr, obsolete entries (`#~`), entries with a
// context (`msgctxt`) and plural forms (the game uses neither).

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class MessageCatalogue {
  public:
    /// Reads a catalogue from the text of a `.po` file. A line the format does not allow
    /// throws ContentError naming `fileLabel` and the line number.
    static MessageCatalogue parse(std::string_view text, const std::string& fileLabel);

    /// The translation of `msgid`, or null when the catalogue has none (or only a fuzzy
    /// or empty one). The empty msgid is the header and never has one.
    const std::string* find(std::string_view msgid) const;

    /// The header's `Language` field ("de"), or "" when it has none.
    const std::string& language() const { return language_; }
    /// The header's `X-Language-Name` field, the language's name in itself ("Deutsch").
    const std::string& languageName() const { return languageName_; }
    std::size_t size() const { return messages_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> messages_;
    std::string language_;
    std::string languageName_;
};

}  // namespace platform
