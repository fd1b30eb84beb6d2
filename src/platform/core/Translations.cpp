/*
 * Holds the message catalogues by language code, picks the one in force and fills values into
 * translated patterns. loadFolder() feeds add(), and setLanguage() points active_ at a catalogue
 * inside the map, or at nothing for the source language. translate() returns the text itself when
 * there is no entry, so a missing translation shows the source text.
 */
#include "platform/core/Translations.h"

#include <algorithm>
#include <cctype>

#include "platform/core/ContentJson.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Fills in "%s" in order and "%2$s" by place, counted from 1: "%2$s of %1$s" with "3" and "10"
// gives "10 of 3". Numbered places don't move the counter for plain ones. A place without an
// argument becomes empty text, and values are appended as they are, so a '%' inside one is not
// read as a placeholder.
std::string formatMessage(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    std::size_t next = 0;
    auto value = [&](std::size_t index) -> std::string_view {
        return index < args.size() ? std::string_view(args[index]) : std::string_view();
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' at the very end has nothing after it and is printed.
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (pattern[i + 1] == 's') {
            out += value(next++);
            ++i;
        } else {
            std::size_t j = i + 1;
            std::size_t place = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                place = place * 10 + static_cast<std::size_t>(pattern[j] - '0');
                ++j;
            }
            if (j > i + 1 && place > 0 && j + 1 < pattern.size() && pattern[j] == '$' &&
                pattern[j + 1] == 's') {
                out += value(place - 1);
                // Leaves i on the closing 's'; the loop's own step moves past it.
                i = j + 1;
            } else {
                // Not a placeholder: only the '%' is printed here, and the characters after it go
                // through the loop as ordinary text.
                out += c;
            }
        }
    }
    return out;
}

// The first variable that is set and not empty wins. "de_DE.UTF-8" becomes "de", while "C.UTF-8"
// becomes "c" and so gives no language.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v != nullptr && *v != '\0') {
            chosen = v;
            break;
        }
    }
    if (chosen == nullptr) {
        return {};
    }
    std::string code(chosen);
    code = code.substr(0, code.find_first_of("_.@"));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (code == "c" || code == "posix") {
        return {};
    }
    return code;
}

void Translations::loadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".po") {
            files.push_back(entry.path());
        }
    }
    for (const auto& file : files) {
        const std::string label = "locale/" + file.filename().string();
        // The file name without its extension is the language code: "de.po" adds "de".
        add(file.stem().string(), MessageCatalogue::parse(readContentText(file, label), label));
    }
}

void Translations::add(const std::string& code, MessageCatalogue catalogue) {
    catalogues_.insert_or_assign(code, std::move(catalogue));
    // The map may have moved nothing, but the active catalogue may be the one replaced.
    const std::string keep = current_;
    // Back to the source language first, so the state is still valid should setLanguage() refuse
    // the code.
    current_ = kSourceLanguage;
    active_ = nullptr;
    setLanguage(keep);
}

std::vector<std::string> Translations::languages() const {
    std::vector<std::string> out{kSourceLanguage};
    for (const auto& [code, catalogue] : catalogues_) {
        // The source language is already first in the list, so a catalogue for it must not add it
        // twice.
        if (code != kSourceLanguage) {
            out.push_back(code);
        }
    }
    return out;
}

bool Translations::offers(std::string_view code) const {
    return code == kSourceLanguage || catalogues_.find(code) != catalogues_.end();
}

std::string Translations::languageName(std::string_view code) const {
    if (code == kSourceLanguage) {
        return kSourceLanguageName;
    }
    const auto it = catalogues_.find(code);
    if (it != catalogues_.end() && !it->second.languageName().empty()) {
        return it->second.languageName();
    }
    return std::string(code);
}

// An unknown code falls back to the source language. Only catalogues added so far count, so load
// them before calling this.
void Translations::setLaunchLanguage(std::string_view code) {
    launch_ = offers(code) ? std::string(code) : std::string(kSourceLanguage);
}

// An unknown code changes nothing and returns false.
bool Translations::setLanguage(std::string_view code) {
    if (!offers(code)) {
        return false;
    }
    current_ = std::string(code);
    const auto it = catalogues_.find(code);
    // The source language needs no lookup, even when a catalogue exists under its code.
    active_ = code == kSourceLanguage || it == catalogues_.end() ? nullptr : &it->second;
    return true;
}

// The view points into the active catalogue or into the caller's own text, so it must not outlive
// either.
std::string_view Translations::translate(std::string_view text) const {
    if (active_ != nullptr) {
        if (const std::string* shown = active_->find(text)) {
            return *shown;
        }
    }
    return text;
}

std::string Translations::format(std::string_view pattern,
                                 const std::vector<std::string>& args) const {
    // A value may be a text of its own (a piece's name from a catalogue): it is shown in the
    // language in force too. Numbers and names the player typed have no entry and stay.
    std::vector<std::string> shown;
    shown.reserve(args.size());
    for (const std::string& arg : args) {
        shown.emplace_back(translate(arg));
    }
    return formatMessage(translate(pattern), shown);
}

}  // namespace platform
