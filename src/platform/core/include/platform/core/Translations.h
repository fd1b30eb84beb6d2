#pragma once
// The languages the game is shown in, and the one in force.
//
// English is the source language: content and code keep their texts in English, and each
// other language is a message catalogue (content/locale/<code>.po) mapping the English
// text to its translation. Texts are translated where they are shown: the renderer and
// the automation driver ask translate() each time they read a Text or a label, so a
// change of language shows on every screen at once and the objects keep the English text.
// A text the language has no translation for is shown in English.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MessageCatalogue.h"

namespace platform {

/// `pattern` with its placeholders replaced by `args`: `%s` takes the next value, `%N$s`
/// the N-th (from 1), `%%` is a percent sign. A placeholder with no value becomes empty; a
/// `%` that starts no placeholder stays as written.
std::string formatMessage(std::string_view pattern, const std::vector<std::string>& args);

/// The language code a POSIX locale names: "de_DE.UTF-8" gives "de", "es" gives "es",
/// "C", "POSIX" and an empty or missing value give "". The first set value wins, in the
/// order the C library reads them: LC_ALL, LC_MESSAGES, LANG.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// A text with values in it: a format (platform/core/Tr.h) and the values shown in it.
struct Message {
    std::string format;
    std::vector<std::string> args;

    /// The message in English, as the code wrote it.
    std::string english() const { return formatMessage(format, args); }
};

class Translations {
  public:
    /// English, the language of the content and the code.
    static constexpr const char* kSourceLanguage = "en";
    static constexpr const char* kSourceLanguageName = "English";

    /// Reads every `<code>.po` in `folder` (a missing folder offers English alone). A
    /// broken file throws ContentError naming it and its line.
    void loadFolder(const std::filesystem::path& folder);
    /// Offers a language (replacing one of the same code).
    void add(const std::string& code, MessageCatalogue catalogue);

    /// Every language offered: English first, then the others by code.
    std::vector<std::string> languages() const;
    bool offers(std::string_view code) const;
    /// The language's name in itself ("Deutsch"), or the code when the catalogue names none.
    std::string languageName(std::string_view code) const;

    /// The language the launch asked for (the environment's locale, or --lang): the one
    /// shown while the player has chosen none. One not offered counts as English.
    void setLaunchLanguage(std::string_view code);
    const std::string& launchLanguage() const { return launch_; }

    /// Shows the game in that language from now on; false, changing nothing, when it is
    /// not offered.
    bool setLanguage(std::string_view code);
    const std::string& language() const { return current_; }

    /// The text as shown in the current language: its translation, or the text itself.
    std::string_view translate(std::string_view text) const;
    /// A format translated, then filled in (formatMessage) with its values, each translated
    /// too where the catalogue has it (a piece's name); numbers and typed names stay as they are.
    std::string format(std::string_view pattern, const std::vector<std::string>& args) const;

  private:
    std::map<std::string, MessageCatalogue, std::less<>> catalogues_;
    const MessageCatalogue* active_ = nullptr;
    std::string current_ = kSourceLanguage;
    std::string launch_ = kSourceLanguage;
};

}  // namespace platform
