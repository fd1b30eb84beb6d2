// The engine's message catalogue: what it reads from a .po file and what it leaves out, the
// formats it fills in, the locale it reads a language from, and the language in force.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/MessageCatalogue.h"
#include "platform/core/Translations.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

namespace {

using platform::MessageCatalogue;

// Each entry tests one rule, and only three are usable: "Play", "Two lines" and "Level %s". The
// entry with an empty msgid is the header, which supplies the language and its name. This is a raw
// string, so \n and \" reach the parser as two characters each, and decoding them is its job.
const char* const kCatalogue = R"po(# A comment
msgid ""
msgstr ""
"Language: de\n"
"X-Language-Name: Deutsch\n"

#: content/scenes/Menu.json
msgid "Play"
msgstr "Spielen"

msgid ""
"Two "
"lines"
msgstr "Zwei\n"
"Zeilen \"quoted\" \\ back"

#, fuzzy
msgid "Unsure"
msgstr "Unsicher"

#, c-format, fuzzy
msgid "Also unsure %s"
msgstr "Auch unsicher %s"

msgid "Untranslated"
msgstr ""

msgctxt "menu"
msgid "In context"
msgstr "Im Zusammenhang"

msgid "One"
msgid_plural "Many"
msgstr[0] "Eins"
msgstr[1] "Viele"

#, c-format
msgid "Level %s"
msgstr "Level %s"

#~ msgid "Gone"
#~ msgstr "Weg"
)po";

TEST(MessageCatalogue, ReadsTranslationsAndLeavesOutWhatIsNotFinished) {
    const MessageCatalogue c = MessageCatalogue::parse(kCatalogue, "locale/de.po");
    EXPECT_EQ(c.language(), "de");
    EXPECT_EQ(c.languageName(), "Deutsch");
    struct Case {
        const char* msgid;
        const char* shown;  // null: none
    };
    for (const Case k :
         {Case{"Play", "Spielen"}, Case{"Two lines", "Zwei\nZeilen \"quoted\" \\ back"},
          Case{"Level %s", "Level %s"}, Case{"Unsure", nullptr}, Case{"Also unsure %s", nullptr},
          Case{"Untranslated", nullptr}, Case{"In context", nullptr}, Case{"One", nullptr},
          Case{"Gone", nullptr}, Case{"", nullptr}}) {
        // A text without a usable translation is a null pointer, not an empty string. "Level %s"
        // is found even though its translation is the same, and c-format alone does not drop it,
        // while c-format together with fuzzy does.
        const std::string* found = c.find(k.msgid);
        if (k.shown == nullptr) {
            EXPECT_EQ(found, nullptr) << k.msgid;
        } else {
            ASSERT_NE(found, nullptr) << k.msgid;
            EXPECT_EQ(*found, k.shown);
        }
    }
    // The count covers usable translations only, so neither the header nor the entries left out
    // are in it.
    EXPECT_EQ(c.size(), 3u);
}

TEST(MessageCatalogue, ABrokenFileNamesItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case k :
         {Case{"msgid \"a\"\nmsgstr \"b\n", "locale/x.po:2: expected a quoted string"},
          Case{"msgid \"a\"\nmsgstr \"b\\q\"\n", "locale/x.po:2: unknown escape \\q"},
          Case{"msgstr \"b\"\n", "locale/x.po:1: msgstr comes right after its msgid"},
          Case{"\"loose\"\n", "locale/x.po:1: a string continues no msgid or msgstr"},
          Case{"msgid \"a\"\nmsgstr \"b\"\nnonsense\n",
               "locale/x.po:3: expected msgid, msgstr, a string or a comment"}}) {
        try {
            MessageCatalogue::parse(k.text, "locale/x.po");
            // Reached only if the parse succeeds, which would otherwise let the case pass without
            // checking anything.
            ADD_FAILURE() << "no error for " << k.text;
        } catch (const platform::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), k.error);
        }
    }
}

TEST(FormatMessage, FillsValuesInOrderOrByPlace) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* out;
    };
    // Places count from 1, so %2$s takes the second value and %0$s names none. A missing value
    // leaves a gap, as in "one and ", and a lone % is kept. Forms other than %s come out as
    // written, even when a value is there.
    for (const Case& c :
         {Case{"Level %s", {"03"}, "Level 03"},
          Case{"%s, par %s", {"41.2 s", "30 s"}, "41.2 s, par 30 s"},
          Case{"%2$s vor %1$s", {"a", "b"}, "b vor a"},
          Case{"100 %% sure %s", {"x"}, "100 % sure x"}, Case{"60 %", {}, "60 %"},
          Case{"%s and %s", {"one"}, "one and "}, Case{"%d %1$d %0$s", {"v"}, "%d %1$d %0$s"}}) {
        EXPECT_EQ(platform::formatMessage(c.pattern, c.args), c.out) << c.pattern;
    }
}

TEST(LanguageFromLocale, ReadsTheLanguageOfTheFirstSetVariable) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
    };
    // The first variable that is set wins, in the order all, messages, lang, and an empty one
    // counts as not set: with "" first, "es" is used. The code ends at the underscore, so
    // de_DE.UTF-8 gives de. C and POSIX name no language.
    for (const Case c :
         {Case{nullptr, nullptr, "de_DE.UTF-8", "de"},
          Case{nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "es"},
          Case{"en_GB.UTF-8", "es_ES", "de_DE", "en"}, Case{"", nullptr, "es", "es"},
          Case{nullptr, nullptr, "C", ""}, Case{nullptr, nullptr, "POSIX", ""},
          Case{nullptr, nullptr, nullptr, ""}, Case{nullptr, nullptr, "sr_RS@latin", "sr"}}) {
        // The guard is needed because streaming a null char pointer is undefined.
        EXPECT_EQ(platform::languageFromLocale(c.all, c.messages, c.lang), c.code)
            << (c.lang != nullptr ? c.lang : "(none)");
    }
}

TEST(Translations, ShowsTheLanguageInForceAndEnglishWhereItHasNoTranslation) {
    platform::Translations t;
    t.add("de", MessageCatalogue::parse(kCatalogue, "locale/de.po"));
    // English is offered first without having a catalogue of its own.
    EXPECT_EQ(t.languages(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(t.languageName("de"), "Deutsch");
    EXPECT_EQ(t.languageName("en"), "English");
    EXPECT_EQ(t.translate("Play"), "Play") << "English until another language is chosen";
    EXPECT_TRUE(t.setLanguage("de"));
    EXPECT_EQ(t.translate("Play"), "Spielen");
    EXPECT_EQ(t.translate("Untranslated"), "Untranslated");
    EXPECT_EQ(t.translate(""), "");
    EXPECT_FALSE(t.setLanguage("fr"));
    EXPECT_EQ(t.language(), "de") << "an unknown language changes nothing";
    t.setLaunchLanguage("fr");
    EXPECT_EQ(t.launchLanguage(), "en") << "a launch language not offered counts as English";

    platform::Text text;
    // The pattern is translated first and then filled in, and 07, which the catalogue does not
    // have, stays as it is.
    text.setMessage("Level %s", {"07"});
    EXPECT_EQ(platform::shownText(text, t), "Level 07");
    // "Tool: %s" has no translation and stays English, yet its value is looked up separately.
    text.setMessage("Tool: %s", {"Play"});
    EXPECT_EQ(platform::shownText(text, t), "Tool: Spielen")
        << "a value that is a text of the catalogue is shown translated";
    text.text = "Play";
    // The text was assigned directly, so the values from the last setMessage are dropped by hand.
    text.args.clear();
    EXPECT_EQ(platform::shownText(text, t), "Spielen");
    platform::Button button;
    button.label = "Play";
    EXPECT_EQ(platform::shownLabel(button, t), "Spielen");
    button.literalLabel = true;
    EXPECT_EQ(platform::shownLabel(button, t), "Play") << "a key's legend is shown as written";
}

}  // namespace
