// The options screen as shipped: every option saved and applied at once, remembered by a
// second run on the same data folder, reset to its defaults, and its sliders moved through
// the automation driver; and the menu and driving screens still fitting a 1280 x 720
// window at the largest interface scale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AutomatedGame.h"
#include "DataFolder.h"
#include "data/GameKeys.h"
#include "platform/core/Application.h"
#include "platform/core/DisplaySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Palette.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test boots a game of its own and drives it with JSON requests: openOptions gets as far as
// the options card, then slide, press and get act on controls by their path below it. A change is
// checked where it lands: in the saved prefs, in the live volumes, display settings or palette,
// and in what the card shows. Where two games share a data folder they run in turn, the first
// destroyed before the second boots. The scale tests lay the interface out at given pixel sizes
// and list by name the controls that stray or collide, so a failure prints the culprits.
const std::string kCard = "/Canvas/All_Screen/Setting_Screen/Options_Screen/Card/";

// A data folder of this suite's own, removed afterwards.
class DataFolder : public testing_support::DataFolder {
  public:
    // The base has to be named with its namespace: inside this class plain DataFolder means the
    // class itself, and the initialiser would then call its own constructors instead of the
    // base's.
    DataFolder() : testing_support::DataFolder("options") {}
};

// The headless game on the shipped content, driven as a QA script would drive it.
class Game : public testing_support::AutomatedGame {
  public:
    using AutomatedGame::AutomatedGame;

    /// Boots as a player would (past the consent, not the first run) and opens the options.
    void openOptions() {
        // Both flags must be saved before Boot starts, because the boot is what would otherwise
        // stop at the consent.
        ask({{"op", "prefs.set"}, {"key", GameKeys::FirstRun}, {"int", 1}});
        ask({{"op", "prefs.set"}, {"key", GameKeys::FirstAdsRun}, {"int", 1}});
        ask({{"op", "start"}, {"scene", "Boot"}});
        ask({{"op", "until"}, {"scene", "Menu"}, {"max_seconds", 20}});
        ask({{"op", "frames"}, {"count", 2}});
        // The settings screen has to be showing before Options.Open is pressed, since the options
        // card lies beneath it in the hierarchy and the driver refuses to move a slider that is
        // hidden.
        ask({{"op", "call"},
             {"target", "Menu.Change_Screen"},
             {"arg", "/Canvas/All_Screen/Setting_Screen"}});
        ask({{"op", "press"}, {"target", "Options.Open"}});
    }
    // The value is the slider's own position from 0 to 1, not the option's unit: for the text size
    // 0 means a scale of 1.0 and 1 means 1.5. A position outside that range is refused, as the
    // slider test below shows.
    void slide(const std::string& row, double value) {
        ask({{"op", "slide"}, {"path", kCard + row}, {"value", value}});
    }
    void press(const std::string& path) { ask({{"op", "press"}, {"path", kCard + path}}); }
    // Reads one property of a control as JSON, so the caller compares it with the matching type: a
    // string for "text", a bool for "selected", a number for "value".
    json get(const std::string& path, const std::string& prop) {
        return ask({{"op", "get"}, {"path", kCard + path}, {"prop", prop}})["value"];
    }

    // Hands out a reference to the application's settings. A test that wants to alter them takes a
    // copy first and passes that copy back to the application.
    const platform::DisplaySettings& display() { return runtime().app().display(); }
};

// --- Saved and applied at once ----------------------------------------------------------------

struct OptionCase {
    // The name goes into the failure trace. The two steps take the game as an argument because the
    // table is built before any game exists, and each case then gets a fresh one.
    const char* name;
    std::function<void(Game&)> act;
    std::function<void(Game&)> check;
};

// The cases rely on default settings at the start: a switch is pressed once, so the expected value
// is the opposite of its default. Reading prefs with a fallback of -1, a value no option saves,
// makes a key that was never written fail, even where the right answer is 0.
std::vector<OptionCase> optionCases() {
    return {
        {"music", [](Game& g) { g.slide("Music_Row/Music_Slider", 0.5); },
         [](Game& g) {
             EXPECT_FLOAT_EQ(g.prefs().getFloat(GameKeys::GlobalMusicVolume, -1), 0.5f);
             EXPECT_FLOAT_EQ(g.runtime().sound().volumes().music, 0.5f);
             EXPECT_EQ(g.get("Music_Row/Value", "text"), "50 %");
         }},
        {"effects", [](Game& g) { g.slide("Effects_Row/Effects_Slider", 0.3); },
         [](Game& g) {
             EXPECT_FLOAT_EQ(g.prefs().getFloat(GameKeys::GlobalSoundsVolume, -1), 0.3f);
             EXPECT_FLOAT_EQ(g.runtime().sound().volumes().sounds, 0.3f);
         }},
        {"interface", [](Game& g) { g.slide("Interface_Row/Interface_Slider", 0.0); },
         [](Game& g) {
             EXPECT_FLOAT_EQ(g.prefs().getFloat(GameKeys::GlobalUISoundsVolume, -1), 0.0f);
             EXPECT_FLOAT_EQ(g.runtime().sound().volumes().ui, 0.0f);
             EXPECT_FLOAT_EQ(g.runtime().sound().volumes().master, 1.0f)
                 << "the sound switch keeps its own meaning";
         }},
        {"text size", [](Game& g) { g.slide("UiScale_Row/UiScale_Slider", 1.0); },
         [](Game& g) {
             // The slider's far end is a scale of 1 + 1.0 x 0.5 = 1.5. The third check asks the
             // layout itself, so a scale that is stored but not used in laying out would be
             // caught.
             EXPECT_FLOAT_EQ(g.prefs().getFloat(GameKeys::UiScale, -1), 1.5f);
             EXPECT_FLOAT_EQ(g.display().uiScale, 1.5f);
             EXPECT_FLOAT_EQ(platform::ui::layoutScale(g.engine(), 1280, 720), 1.5f);
         }},
        {"fullscreen", [](Game& g) { g.press("Fullscreen_Row/Fullscreen_Switch"); },
         [](Game& g) {
             EXPECT_EQ(g.prefs().getInt(GameKeys::Fullscreen, -1), 1);
             EXPECT_TRUE(g.display().fullscreen);
             EXPECT_EQ(g.get("Fullscreen_Row/Fullscreen_Switch", "selected"), true);
             EXPECT_EQ(g.get("Fullscreen_Row/Fullscreen_Switch/Label", "text"), "On");
         }},
        {"vsync", [](Game& g) { g.press("Vsync_Row/Vsync_Switch"); },
         [](Game& g) {
             // Vertical sync is on by default, so a single press saves 0.
             EXPECT_EQ(g.prefs().getInt(GameKeys::Vsync, -1), 0);
             EXPECT_FALSE(g.display().vsync);
         }},
        {"window size",
         [](Game& g) {
             g.press("Window_Row/Larger");
             g.press("Window_Row/Larger");
         },
         [](Game& g) {
             // Two presses walk from the default 1280 x 720 through 1366 x 768 to 1600 x 900.
             // Width and height are saved under separate keys, so both are checked.
             EXPECT_EQ(g.prefs().getInt(GameKeys::WindowWidth, -1), 1600);
             EXPECT_EQ(g.prefs().getInt(GameKeys::WindowHeight, -1), 900);
             EXPECT_EQ(g.display().windowWidth, 1600);
             EXPECT_EQ(g.display().windowHeight, 900);
             EXPECT_EQ(g.get("Window_Row/Value", "text"), "1600 x 900");
         }},
        {"parking aids", [](Game& g) { g.press("Parking_Aids_Row/Parking_Aids_Switch"); },
         [](Game& g) { EXPECT_EQ(g.prefs().getInt(GameKeys::ParkingAids, -1), 0); }},
        {"ghosts", [](Game& g) { g.press("Ghosts_Row/Ghosts_Switch"); },
         [](Game& g) { EXPECT_EQ(g.prefs().getInt(GameKeys::ShowGhosts, -1), 0); }},
        {"colour-blind palette", [](Game& g) { g.press("Palette_Row/Palette_Switch"); },
         [](Game& g) {
             EXPECT_EQ(g.prefs().getInt(GameKeys::ColourBlindPalette, -1), 1);
             // The palette in force is asked of a free function, not of this game's engine, so the
             // check sees what drawing code would see.
             EXPECT_EQ(platform::palette::scheme(), platform::palette::Scheme::ColourBlindSafe);
             EXPECT_EQ(g.get("Palette_Row/Palette_Switch/Label", "text"), "On");
         }},
    };
}

// A new game for each case keeps one option's change from reaching the next, so the order of the
// table does not matter.
TEST(OptionsScreen, EachOptionIsSavedAndAppliedAtOnce) {
    for (const OptionCase& c : optionCases()) {
        SCOPED_TRACE(c.name);
        Game game;
        game.openOptions();
        c.act(game);
        c.check(game);
    }
}

TEST(OptionsScreen, TheSoundSwitchOnTheScreenKeepsItsMeaning) {
    Game game;
    game.openOptions();
    game.press("Sound_Row/Sound_Off");
    // Off silences the master volume only. The On and Off buttons act as a pair, and exactly one
    // of them may be selected.
    EXPECT_FLOAT_EQ(game.prefs().getFloat(GameKeys::GlobalVolume, -1), 0.0f);
    EXPECT_FLOAT_EQ(game.runtime().sound().volumes().master, 0.0f);
    EXPECT_EQ(game.get("Sound_Row/Sound_Off", "selected"), true);
    EXPECT_EQ(game.get("Sound_Row/Sound_On", "selected"), false);
    // Here the fallback is the default music volume, so the check holds if the key was never
    // written or still has its default, and fails if the switch stored anything else.
    EXPECT_FLOAT_EQ(game.prefs().getFloat(GameKeys::GlobalMusicVolume, 0.2f), 0.2f)
        << "the switch writes no other volume";
}

TEST(OptionsScreen, IsRememberedByASecondRunOnTheSameData) {
    // Declared outside the inner block so that it outlives both games; the block ends the first
    // game before the second opens the same data.
    DataFolder folder;
    {
        Game first(folder.path());
        first.openOptions();
        first.slide("Music_Row/Music_Slider", 0.7);
        // 0.6 of the slider's travel is 1 + 0.6 x 0.5 = 1.3, the scale expected of the second run.
        first.slide("UiScale_Row/UiScale_Slider", 0.6);
        first.press("Fullscreen_Row/Fullscreen_Switch");
        first.press("Vsync_Row/Vsync_Switch");
        first.press("Window_Row/Larger");
    }
    Game second(folder.path());
    // The second game never opens the options: Boot and one frame must be enough to apply what was
    // saved, or a player would see the old settings until visiting the screen.
    second.ask({{"op", "start"}, {"scene", "Boot"}});
    second.ask({{"op", "frames"}, {"count", 1}});
    const platform::DisplaySettings& d = second.display();
    EXPECT_TRUE(d.fullscreen);
    EXPECT_FALSE(d.vsync);
    EXPECT_EQ(d.windowWidth, 1366);
    EXPECT_EQ(d.windowHeight, 768);
    EXPECT_FLOAT_EQ(d.uiScale, 1.3f);
    EXPECT_FLOAT_EQ(second.runtime().sound().volumes().music, 0.7f);
    const json state = second.ask({{"op", "state"}});
    EXPECT_EQ(state["display"]["windowWidth"], 1366);
    EXPECT_EQ(state["display"]["fullscreen"], true);
}

// The fullscreen key and a window resized by hand reach the application as the player's own
// change: saved at once, shown on the open options screen, and kept by the next run.
TEST(OptionsScreen, DisplayChangesMadeOutsideTheScreenAreRememberedAndShown) {
    DataFolder folder;
    {
        Game first(folder.path());
        first.openOptions();
        // A copy, since the application's own settings are to change only through
        // playerChangedDisplay, the call under test.
        platform::DisplaySettings byHand = first.display();
        byHand.windowWidth = 1500;
        byHand.windowHeight = 820;
        first.engine().app().playerChangedDisplay(byHand);
        // The card is redrawn by a running frame, so one must pass before its text is read.
        first.ask({{"op", "frames"}, {"count", 1}});
        EXPECT_EQ(first.prefs().getInt(GameKeys::WindowWidth, -1), 1500);
        EXPECT_EQ(first.get("Window_Row/Value", "text"), "1500 x 820");
        // 1500 x 820 is not one of the offered sizes, so Larger cannot step from a place in the
        // list; it has to find the next size up from where the window is.
        first.press("Window_Row/Larger");
        EXPECT_EQ(first.get("Window_Row/Value", "text"), "1600 x 900")
            << "the next offered size after the player's own";

        platform::DisplaySettings fullscreen = first.display();
        fullscreen.fullscreen = true;
        first.engine().app().playerChangedDisplay(fullscreen);
        first.ask({{"op", "frames"}, {"count", 1}});
        EXPECT_EQ(first.get("Fullscreen_Row/Fullscreen_Switch/Label", "text"), "On");

        // Taken after the two changes above, so it carries fullscreen on and a height of 900; only
        // the width is made unusable.
        platform::DisplaySettings tiny = first.display();
        tiny.windowWidth = 100;
        first.engine().app().playerChangedDisplay(tiny);
        // Read with no frame in between: the change is saved inside the call. A width of 100 given
        // by the player is raised to 480, unlike a bad width found in the saved data, which is
        // replaced by the default.
        EXPECT_EQ(first.prefs().getInt(GameKeys::WindowWidth, -1), 480)
            << "held within the saved range";
        // Puts an ordinary width back, so the second run checks that values are remembered and not
        // the limit. The local copy still has its height of 900 and fullscreen on, which the
        // second run expects too.
        tiny.windowWidth = 1600;
        first.engine().app().playerChangedDisplay(tiny);
    }
    Game second(folder.path());
    second.ask({{"op", "start"}, {"scene", "Boot"}});
    second.ask({{"op", "frames"}, {"count", 1}});
    EXPECT_TRUE(second.display().fullscreen);
    EXPECT_EQ(second.display().windowWidth, 1600);
    EXPECT_EQ(second.display().windowHeight, 900);
}

TEST(OptionsScreen, ResetRestoresEveryDefault) {
    Game game;
    game.openOptions();
    // The options are first moved off their defaults, since one that was never changed would pass
    // even if the reset forgot it.
    game.slide("Music_Row/Music_Slider", 1.0);
    game.slide("Effects_Row/Effects_Slider", 0.1);
    game.slide("UiScale_Row/UiScale_Slider", 1.0);
    game.press("Fullscreen_Row/Fullscreen_Switch");
    game.press("Vsync_Row/Vsync_Switch");
    game.press("Window_Row/Larger");
    game.press("Parking_Aids_Row/Parking_Aids_Switch");
    game.press("Ghosts_Row/Ghosts_Switch");
    game.press("Palette_Row/Palette_Switch");

    game.press("Reset_Button");
    // With the fallback of -1 these checks also require the reset to write the defaults out;
    // removing the keys would not do.
    EXPECT_EQ(game.prefs().getInt(GameKeys::ColourBlindPalette, -1), 0);
    EXPECT_EQ(platform::palette::scheme(), platform::palette::Scheme::Standard);
    // Compares the whole structure with a default one, which covers fullscreen, vertical sync,
    // window size and text scale together.
    EXPECT_EQ(game.display(), platform::DisplaySettings{});
    EXPECT_FLOAT_EQ(game.runtime().sound().volumes().music, 0.2f);
    EXPECT_FLOAT_EQ(game.runtime().sound().volumes().sounds, 1.0f);
    EXPECT_EQ(game.prefs().getInt(GameKeys::ParkingAids, -1), 1);
    EXPECT_EQ(game.prefs().getInt(GameKeys::ShowGhosts, -1), 1);
    // JSON numbers are compared exactly as doubles, so the driver must report a true 0.2; a float
    // 0.2 merely widened to double would differ in the eighth decimal place and fail.
    EXPECT_EQ(game.get("Music_Row/Music_Slider", "value"), 0.2);
    EXPECT_EQ(game.get("UiScale_Row/UiScale_Slider", "value"), 0.0);
    EXPECT_EQ(game.get("Ghosts_Row/Ghosts_Switch/Label", "text"), "On");
    EXPECT_EQ(game.get("Window_Row/Value", "text"), "1280 x 720");
}

TEST(OptionsScreen, UnusableSavedDisplayValuesFallBackToTheDefaults) {
    Game game;
    // Written before Boot, because the values are checked as they are loaded. Each is replaced by
    // its default and not moved to the nearest limit: 4.0 gives 1.0 rather than 1.5, a width of 10
    // gives 1280 rather than 480, and 7, neither on nor off, gives off.
    game.ask({{"op", "prefs.set"}, {"key", GameKeys::UiScale}, {"float", 4.0}});
    game.ask({{"op", "prefs.set"}, {"key", GameKeys::WindowWidth}, {"int", 10}});
    game.ask({{"op", "prefs.set"}, {"key", GameKeys::Fullscreen}, {"int", 7}});
    game.ask({{"op", "start"}, {"scene", "Boot"}});
    game.ask({{"op", "frames"}, {"count", 1}});
    EXPECT_FLOAT_EQ(game.display().uiScale, 1.0f);
    EXPECT_EQ(game.display().windowWidth, 1280);
    EXPECT_FALSE(game.display().fullscreen);
}

// --- Sliders through the driver ---------------------------------------------------------------

TEST(OptionsSliders, AreListedReadMovedAndSteppedThroughTheDriver) {
    Game game;
    game.openOptions();
    const json controls = game.ask({{"op", "controls"}})["controls"];
    int sliders = 0;
    for (const json& c : controls) {
        if (c["kind"] == "slider") {
            ++sliders;
            EXPECT_TRUE(c.contains("value")) << c.dump();
        }
    }
    // Music, effects, interface sounds and text size. A slider added to the screen changes this
    // count.
    EXPECT_EQ(sliders, 4);

    const json moved =
        game.ask({{"op", "slide"}, {"path", kCard + "Music_Row/Music_Slider"}, {"value", 0.44}});
    // The answer to a slide reports where the slider came to rest, which need not be where it was
    // sent.
    EXPECT_EQ(moved["value"], 0.4) << "snapped to its tenth";
    game.press("Music_Row/Plus");
    EXPECT_EQ(game.get("Music_Row/Music_Slider", "value"), 0.5);
    EXPECT_FLOAT_EQ(game.prefs().getFloat(GameKeys::GlobalMusicVolume, -1), 0.5f);
    // A step here is a tenth of scale, from 1.0 to 1.1, which is a fifth of this slider's travel;
    // for the volumes a step is a tenth of the travel.
    game.press("UiScale_Row/Plus");
    EXPECT_FLOAT_EQ(game.display().uiScale, 1.1f);

    // A position beyond the end, a control that is not a slider, and a request with no value. The
    // entries are spelled as json so that the braces form a list of one type that the loop can
    // walk.
    for (const json& bad :
         {json{{"op", "slide"}, {"path", kCard + "Music_Row/Music_Slider"}, {"value", 1.5}},
          json{{"op", "slide"}, {"path", kCard + "Music_Row/Plus"}, {"value", 0.5}},
          json{{"op", "slide"}, {"path", kCard + "Music_Row/Music_Slider"}}}) {
        EXPECT_FALSE(game.tryAsk(bad)["ok"].get<bool>()) << bad.dump();
    }
    game.press("Done_Button");
    EXPECT_FALSE(
        game.tryAsk(
                {{"op", "slide"}, {"path", kCard + "Music_Row/Music_Slider"}, {"value", 0.9}})["ok"]
            .get<bool>())
        << "a hidden slider cannot be moved";
    // Still the 0.5 set by the Plus button: none of the refused requests moved the slider or saved
    // anything.
    EXPECT_FLOAT_EQ(game.prefs().getFloat(GameKeys::GlobalMusicVolume, -1), 0.5f);
}

// --- Fitting at the largest scale -------------------------------------------------------------

// Names of the controls and texts below `root` (every active screen when null) that leave
// the window.
std::vector<std::string> outsideTheWindow(platform::Engine& engine, int width, int height,
                                          const platform::GameObject* root = nullptr) {
    // The layout lists a node before its descendants, and subtreeEnd is the index just past the
    // last of them, so a screen and all it holds is the half-open range from its own index to
    // subtreeEnd.
    std::vector<std::string> out;
    const auto nodes = platform::ui::layoutUi(engine, width, height);
    std::size_t from = 0;
    std::size_t to = nodes.size();
    if (root != nullptr) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].object == root) {
                from = i;
                to = nodes[i].subtreeEnd;
            }
        }
        EXPECT_LT(from, to) << "the screen is not laid out";
    }
    for (std::size_t i = from; i < to; ++i) {
        const platform::ui::UiNode& n = nodes[i];
        // Panels and pictures may run past the edge, and an empty text shows nothing; only what a
        // player must read or press counts.
        const bool matters = n.button != nullptr || n.toggle != nullptr || n.slider != nullptr ||
                             (n.text != nullptr && !n.text->text.empty());
        const auto& b = n.bounds;
        // Half a pixel of rounding is allowed on each side: in a 1280 wide window a right edge at
        // 1280.4 passes and one at 1280.6 is reported.
        if (matters && (b.x < -0.5f || b.y < -0.5f || b.x + b.width > width + 0.5f ||
                        b.y + b.height > height + 0.5f)) {
            out.push_back(n.object->name());
        }
    }
    return out;
}

TEST(LargestInterfaceScale, TheOptionsScreenFitsA1280By720Window) {
    Game game;
    game.openOptions();
    game.slide("UiScale_Row/UiScale_Slider", 1.0);
    // Without this the fit could be measured at the ordinary scale and prove nothing.
    ASSERT_FLOAT_EQ(game.display().uiScale, 1.5f);
    const platform::GameObject* screen =
        game.engine().findByPath("/Canvas/All_Screen/Setting_Screen/Options_Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(outsideTheWindow(game.engine(), 1280, 720, screen), std::vector<std::string>{});
    EXPECT_EQ(outsideTheWindow(game.engine(), 800, 600, screen), std::vector<std::string>{});
}

// Names of the pairs of controls and texts that lie apart when laid out at 100 % and
// overlap at the scale the application asks for now.
std::vector<std::string> newOverlaps(platform::Engine& engine, int width, int height) {
    auto shown = [](const platform::ui::UiNode& n) {
        return n.button != nullptr || n.toggle != nullptr || n.slider != nullptr ||
               (n.text != nullptr && !n.text->text.empty());
    };
    // Both axes must overlap by more than half a pixel. A box from 0 to 100 and one starting at
    // 100 only touch and count as apart, as they do if the second starts at 99.6; starting at 99
    // it overlaps.
    auto overlap = [](const platform::ui::PixelRect& a, const platform::ui::PixelRect& b) {
        return a.x + 0.5f < b.x + b.width && b.x + 0.5f < a.x + a.width &&
               a.y + 0.5f < b.y + b.height && b.y + 0.5f < a.y + a.height;
    };
    // Has to be a copy: the next lines change the application's settings, and this is what puts
    // them back.
    const platform::DisplaySettings asked = engine.app().display();
    platform::DisplaySettings plain = asked;
    plain.uiScale = 1.0f;
    engine.app().applyDisplay(plain);
    const auto base = platform::ui::layoutUi(engine, width, height);
    // The asked scale is restored before the second layout, which measures it, and stays in force
    // for whatever the caller checks next.
    engine.app().applyDisplay(asked);
    const auto scaled = platform::ui::layoutUi(engine, width, height);
    // The two layouts are compared index by index, so the same index must mean the same element in
    // both. The loops stop at the shorter list, so a mismatch is reported here without reading
    // past an end.
    EXPECT_EQ(base.size(), scaled.size());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < base.size() && i < scaled.size(); ++i) {
        // Starting after i visits a pair once. It also makes one nesting test enough: a parent
        // comes before its children in the list, so j can lie inside i but never the reverse.
        for (std::size_t j = i + 1; j < base.size() && j < scaled.size(); ++j) {
            // An element inside another (a label on its button) may overlap it.
            const bool nested = j < base[i].subtreeEnd;
            if (!nested && shown(base[i]) && shown(base[j]) &&
                !overlap(base[i].bounds, base[j].bounds) &&
                overlap(scaled[i].bounds, scaled[j].bounds)) {
                out.push_back(base[i].object->name() + " / " + base[j].object->name());
            }
        }
    }
    return out;
}

// Every screen a player reaches at 150 %: nothing leaves a 1280 x 720 window and nothing that
// stands apart at 100 % comes to overlap; where there is no room the interface grows less.
TEST(LargestInterfaceScale, EveryScreenFitsA1280By720WindowWithoutNewOverlaps) {
    Game game;
    game.openOptions();
    game.slide("UiScale_Row/UiScale_Slider", 1.0);
    game.press("Done_Button");
    // Done closes the card and must leave the chosen scale in force, as the checks below depend on
    // it.
    ASSERT_FLOAT_EQ(game.display().uiScale, 1.5f);
    // The frames let a screen that has just opened settle before it is measured. The name passed
    // in only labels failures; what is measured is whatever is active, so each step below must
    // first bring its screen up.
    auto check = [&](const std::string& screen) {
        game.ask({{"op", "frames"}, {"count", 3}});
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1280, 800}}) {
            EXPECT_EQ(outsideTheWindow(game.engine(), w, h), std::vector<std::string>{})
                << screen << " at " << w << " x " << h;
            EXPECT_EQ(newOverlaps(game.engine(), w, h), std::vector<std::string>{})
                << screen << " at " << w << " x " << h;
        }
    };
    check("settings screen");
    game.ask({{"op", "call"},
              {"target", "Menu.Change_Screen"},
              {"arg", "/Canvas/All_Screen/Menu_Screen"}});
    check("menu screen");
    game.ask({{"op", "prefs.set"}, {"key", "CarBuyStatus0"}, {"int", 1}});
    game.ask({{"op", "press"}, {"target", "Menu.Select_Vehicle"}});
    game.ask({{"op", "until"}, {"scene", "Cars"}, {"max_seconds", 20}});
    game.ask({{"op", "frames"}, {"count", 30}});
    check("garage");
    game.ask({{"op", "press"}, {"target", "Cars.Select_Car"}});
    check("level selection");
    game.ask({{"op", "press"}, {"target", "Cars.Select_Level_Index"}, {"arg", 0}});
    game.ask({{"op", "until"}, {"scene", "Speedway"}, {"max_seconds", 20}});
    game.ask({{"op", "frames"}, {"count", 30}});
    check("driving start screen");
    game.ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    // The device last used decides which driving help is shown, so the same scene is measured
    // twice.
    game.ask({{"op", "device"}, {"device", "mouse"}});
    check("driving with the on-screen controls");
    game.ask({{"op", "device"}, {"device", "keyboard"}});
    check("driving with the key strip");
    game.ask({{"op", "press"}, {"target", "GameManager.PauseGame"}});
    check("pause screen");
}

}  // namespace
