// The language the game is shown in: the options screen's Language_Row saves a choice that
// outranks the launch's (--lang, else the locale), is range-checked when read, and shows
// at once on every text, as the automation driver reads them; objects keep English.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AutomatedGame.h"
#include "app/LaunchOptions.h"
#include "data/GameKeys.h"
#include "data/SavedLanguage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"

namespace {

using nlohmann::json;

// Ends in a slash so that a test only appends the child's path, such as Title or
// Language_Row/Value.
const std::string kCard = "/Canvas/All_Screen/Setting_Screen/Options_Screen/Card/";

class Game : public testing_support::AutomatedGame {
  public:
    // Reads through the driver's get operation, which gives the text as shown, so it can differ
    // from the text field of the Text component on the same object.
    std::string text(const std::string& path) {
        return ask({{"op", "get"}, {"path", path}, {"prop", "text"}})["value"];
    }
};

// Each step starts from the language the step before it left, so their order matters: English,
// Deutsch, Español and round to English again.
TEST(LanguageRow, EachPressShowsTheNextLanguageOnEveryScreenAtOnceAndSavesIt) {
    Game game;
    game.openOptionsFromMenu();
    const std::string title = kCard + "Title";
    struct Step {
        const char* value;
        int saved;
        const char* title;
    };
    EXPECT_EQ(game.text(kCard + "Language_Row/Value"), "English");
    EXPECT_EQ(game.text(title), "Options");
    for (const Step step : {Step{"Deutsch", 1, "Optionen"}, Step{"Español", 2, "Opciones"},
                            Step{"English", 0, "Options"}}) {
        game.ask({{"op", "press"}, {"target", "Options.NextLanguage"}});
        EXPECT_EQ(game.text(kCard + "Language_Row/Value"), step.value);
        // The default of -1 tells a choice that was never saved from a saved 0, which is English.
        EXPECT_EQ(game.engine().prefs().getInt(GameKeys::Language, -1), step.saved);
        EXPECT_EQ(game.text(title), step.title) << "shown without a frame in between";
    }
    // Going back from English, index 0, wraps to Español, index 2.
    game.ask({{"op", "press"}, {"target", "Options.PreviousLanguage"}});
    EXPECT_EQ(game.text(kCard + "Language_Row/Value"), "Español");
    // A screen not open now shows its texts in the language too, and the objects keep English.
    const platform::GameObject* menuTitle =
        game.engine().findByPath("/Canvas/All_Screen/Setting_Screen/Top_Bar/Title");
    ASSERT_NE(menuTitle, nullptr);
    // The component's own field stays English; the same object read through the driver below gives
    // the translation.
    EXPECT_EQ(menuTitle->getComponent<platform::Text>()->text, "Settings");
    EXPECT_EQ(game.text("/Canvas/All_Screen/Setting_Screen/Top_Bar/Title"), "Ajustes");
}

// One press from English saves 1. The reset must leave both the language in use and the saved
// number alone, so both are checked.
TEST(LanguageRow, ResetToDefaultsKeepsTheLanguage) {
    Game game;
    game.openOptionsFromMenu();
    game.ask({{"op", "press"}, {"target", "Options.NextLanguage"}});
    game.ask({{"op", "press"}, {"target", "Options.ResetToDefaults"}});
    EXPECT_EQ(game.engine().translations().language(), "de");
    EXPECT_EQ(game.engine().prefs().getInt(GameKeys::Language, -1), 1);
}

// Which language is shown, for each saved choice and launch language.
TEST(SavedLanguage, ASavedChoiceOutranksTheLaunchAndAnUnusableOneCountsAsEnglish) {
    struct Case {
        // Without a value no key is written at all, which is not the same as 0, a saved choice of
        // English.
        std::optional<int> saved;
        const char* launch;
        const char* shown;
        bool logged;
    };
    // A saved 1 beats a launch in es and shows de. A saved 7 with a launch in de shows en, so an
    // unusable choice does not fall back to the launch language.
    for (const Case c :
         {Case{std::nullopt, "es", "es", false}, Case{std::nullopt, "en", "en", false},
          Case{1, "es", "de", false}, Case{0, "de", "en", false}, Case{7, "de", "en", true},
          Case{-1, "es", "en", true}}) {
        Game game;
        std::vector<std::string> lines;
        // The sink starts after the game is built, so lines logged while building it are not
        // collected. It is declared after the vector it fills and therefore goes away first.
        platform::log::ScopedSink sink(
            [&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
        if (c.saved) {
            // Written straight to the prefs, past the options screen, so that values outside 0 to
            // 2 can be stored.
            game.engine().prefs().setInt(GameKeys::Language, *c.saved);
        }
        game.engine().translations().setLaunchLanguage(c.launch);
        applySavedLanguage(game.engine());
        EXPECT_EQ(game.engine().translations().language(), c.shown)
            << "saved " << c.saved.value_or(-99) << ", launch " << c.launch;
        bool named = false;
        for (const std::string& l : lines) {
            named = named || l.find("Language") != std::string::npos;
        }
        EXPECT_EQ(named, c.logged) << "saved " << c.saved.value_or(-99);
    }
}

// The choice is in the prefs before the scene starts, and no options screen is opened to apply it.
TEST(SavedLanguage, TheDrivingSceneShowsTheSavedLanguageFromItsFirstFrame) {
    Game game;
    game.ask({{"op", "prefs.set"}, {"key", GameKeys::FirstRun}, {"int", 1}});
    game.ask({{"op", "prefs.set"}, {"key", GameKeys::Language}, {"int", 2}});
    game.ask({{"op", "start"}, {"scene", "Speedway"}});
    game.ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(game.text("/Canvas/StartScreen/Card/Title"), "¿Listo?");
    // The par text is a translated sentence with the level's number filled in.
    EXPECT_EQ(game.text("/Canvas/StartScreen/Card/Par"), "Tiempo objetivo 20 s");
}

TEST(LaunchLanguage, TheCommandLineOutranksTheLocale) {
    struct Case {
        std::vector<std::string> args;
        const char* lang;  // LANG
        const char* shown;
    };
    // By POSIX rules both of these outrank LANG, so one set on the machine running the test would
    // decide in its place.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // A locale with no translation, such as fr_FR or C, gives English, while --lang wins over a
    // German locale.
    for (const Case& c : {Case{{}, "de_DE.UTF-8", "de"}, Case{{}, "es_MX.UTF-8", "es"},
                          Case{{}, "fr_FR.UTF-8", "en"}, Case{{}, "C.UTF-8", "en"},
                          Case{{"--lang", "en"}, "de_DE.UTF-8", "en"},
                          Case{{"--lang", "es"}, "de_DE.UTF-8", "es"}}) {
        setenv("LANG", c.lang, 1);
        std::string error;
        const auto options = kerbside::parseLaunchOptions(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(kerbside::launchLanguage(*options), c.shown) << c.lang;
    }
    unsetenv("LANG");
    std::string error;
    // An unknown language is an error when asked for by --lang, though the same one in the locale
    // falls back to English.
    EXPECT_FALSE(kerbside::parseLaunchOptions({"--lang", "fr"}, error));
    EXPECT_EQ(error, "--lang needs one of en, de or es, got 'fr'");
    // The option without a value after it is refused too.
    EXPECT_FALSE(kerbside::parseLaunchOptions({"--lang"}, error));
}

}  // namespace
