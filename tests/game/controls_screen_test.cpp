// The remapping screen as shipped, driven through the automation driver as a QA script would:
// rebinding by a key and a pad press, Escape cancelling, clashes shown, the defaults restored,
// and the driving scene's shortcuts and hints following what was bound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AutomatedGame.h"
#include "data/GameKeys.h"
#include "platform/core/InputEvents.h"
#include "platform/core/InputState.h"
#include "platform/core/PhysicalKeys.h"

namespace {

using nlohmann::json;

// Sends JSON requests to the running game and reads labels, fields and saved preferences back over
// the same channel, so the checks see what a player would see and what the next start would load.
// The remapping tests open the screen, begin a wait for a key or pad press, send that press, and
// then compare the row labels, the notice and the saved codes. The driving test skips the screen:
// it writes bindings straight to the preferences and must do so before it starts the scene. Input
// state is shared by the whole process, so the fixture resets it around each test.
const std::string kScreen = "/Canvas/All_Screen/Setting_Screen/Controls_Screen";
const std::string kRows = kScreen + "/Card/Rows/";
const std::string kHud = "/Canvas/GamePlayScreen/";

class ControlsScreenTest : public testing::Test, protected testing_support::AutomatedGame {
  protected:
    // Assigning a fresh state through the returned reference drops held keys and the last pad
    // style, which would otherwise leak in from an earlier test in the same process.
    ControlsScreenTest() { platform::inputState() = platform::InputState{}; }
    ~ControlsScreenTest() override {
        // A test that stops halfway through a wait would leave the capture armed, and it would
        // then take the next test's first key.
        platform::clearInputCapture();
        platform::inputState() = platform::InputState{};
    }

    json get(const std::string& path, const std::string& prop) {
        return ask({{"op", "get"}, {"path", path}, {"prop", prop}})["value"];
    }
    json field(const std::string& name) {
        return ask({{"op", "field"}, {"target", "ControlsScreen." + name}})["value"];
    }
    // Hands back the whole answer, because callers look either at "int" or at "missing", which is
    // how a preference that was never written shows up.
    json saved(const std::string& key) { return ask({{"op", "prefs.get"}, {"key", key}}); }
    void press(const std::string& op, const std::string& id) {
        ask({{"op", "press"}, {"target", "ControlsScreen." + op}, {"arg", id}});
    }
    json key(const std::string& name) { return ask({{"op", "key"}, {"key", name}}); }
    /// Holds a key over one frame, as the car's controls read keys once a frame.
    void hold(const std::string& name) {
        ask({{"op", "key"}, {"key", name}, {"down", true}});
        // The frame has to fall between down and up; without it the key would be released again
        // before the controls had read it.
        ask({{"op", "frames"}, {"count", 1}});
        ask({{"op", "key"}, {"key", name}, {"down", false}});
    }
    // The target names the field and the path picks the button, so a slot is given as row and
    // column, such as "Ghost/Key".
    json colour(const std::string& slot) {
        return ask({{"op", "field"}, {"target", "Button.color"}, {"path", kRows + slot}})["value"];
    }

    // Goes through the options screen, as a player does; the Escape test relies on this when it
    // expects Options_Screen to be active again after closing.
    void openControls() {
        openOptionsFromMenu();
        ask({{"op", "press"}, {"target", "ControlsScreen.Open"}});
        ask({{"op", "frames"}, {"count", 1}});
    }
};

// Throttle starts on W and Brake on S. Binding S to Throttle hands W to Brake, so neither action
// is left without a key and no key is held twice, which is why the conflict count stays 0.
TEST_F(ControlsScreenTest, AKeyPressedWhileWaitingTakesTheSlotAndTheOldHolderSwaps) {
    openControls();
    EXPECT_EQ(get(kRows + "Throttle/Key", "label"), "W");
    EXPECT_EQ(get(kRows + "Throttle/AltKey", "label"), "↑");
    press("CaptureKey", "Throttle");
    // The waiting slot reads as action and column: "Throttle.key" here, "Handbrake.pad" for a pad
    // wait, and an empty string when nothing is waiting.
    EXPECT_EQ(field("capturing"), "Throttle.key");
    EXPECT_EQ(get(kRows + "Throttle/Key", "label"), "Press a key…");
    EXPECT_EQ(get(kScreen + "/Card/Notice", "text"), "Press a key for Gas. Escape cancels.");

    const json answer = key("S");
    EXPECT_EQ(answer["taken"], true);
    EXPECT_EQ(field("capturing"), "");
    // Both sides of the swap must reach the preferences; saving only Throttle would bring the
    // clash on S back at the next load.
    EXPECT_EQ(saved("KeyBindingThrottle")["int"], platform::physicalKeyCode("S"));
    EXPECT_EQ(saved("KeyBindingBrake")["int"], platform::physicalKeyCode("W"));
    EXPECT_EQ(get(kRows + "Throttle/Key", "label"), "S");
    EXPECT_EQ(get(kRows + "Brake/Key", "label"), "W");
    EXPECT_EQ(field("notice"), "S moved from Brake / reverse to Gas; Brake / reverse now uses W.");
    EXPECT_EQ(field("conflicts"), 0);
}

TEST_F(ControlsScreenTest, EscapeCancelsTheWaitAndThenClosesTheScreen) {
    openControls();
    press("CaptureKey", "Handbrake");
    key("Escape");
    EXPECT_EQ(field("capturing"), "");
    EXPECT_EQ(saved("KeyBindingHandbrake")["missing"], true) << "nothing was bound";
    EXPECT_EQ(get(kScreen, "active"), true) << "the Escape went to the wait, not the screen";
    EXPECT_EQ(get(kRows + "Handbrake/Key", "label"), "Space");

    // The same key now has the other meaning, because the first Escape ended the wait.
    key("Escape");
    EXPECT_EQ(get(kScreen, "active"), false) << "Escape is the menu's back";
    EXPECT_EQ(get("/Canvas/All_Screen/Setting_Screen/Options_Screen", "active"), true);
}

TEST_F(ControlsScreenTest, APadButtonTakesThePadSlotAndIsNamedAsThatPadPrintsIt) {
    openControls();
    press("CapturePad", "Handbrake");
    // The key is swallowed although it cannot fill a pad slot, and the wait goes on, so a stray
    // key neither binds nor acts on the menu.
    EXPECT_EQ(key("W")["taken"], true) << "a key waits with the player while a pad is wanted";
    EXPECT_EQ(field("capturing"), "Handbrake.pad");
    const json answer = ask({{"op", "pad"}, {"button", "x"}, {"style", "playstation"}});
    EXPECT_EQ(answer["style"], "playstation");
    EXPECT_EQ(field("capturing"), "");
    // What is saved is the code for "x" whatever the pad's make; only the label depends on the
    // style, hence "Square" below.
    EXPECT_EQ(saved("PadBindingHandbrake")["int"], platform::padInputCode("x"));
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(get(kRows + "Handbrake/Pad", "label"), "Square");
    // This row was not rebound, yet its name changes too: the style applies to the pad column as a
    // whole.
    EXPECT_EQ(get(kRows + "Throttle/Pad", "label"), "R2");
    EXPECT_EQ(ask({{"op", "state"}})["padStyle"], "playstation");
    EXPECT_EQ(ask({{"op", "state"}})["inputDevice"], "pad");
}

TEST_F(ControlsScreenTest, ASavedClashIsShownAndRestoreDefaultsClearsIt) {
    // Written before the screen opens, since a clash made through the screen itself would be
    // resolved by a swap, as in the first test.
    ask({{"op", "prefs.set"}, {"key", "KeyBindingGhost"}, {"int", platform::physicalKeyCode("G")}});
    ask({{"op", "prefs.set"}, {"key", "PadBindingPause"}, {"int", 4000}});
    openControls();
    // The count is of clashing slots, not pairs: two actions on one key give 2. The unusable pad
    // number for Pause adds nothing to it.
    EXPECT_EQ(field("conflicts"), 2) << "Parking aids and Ghost both on G";
    // Comparing slots with each other keeps the test free of a fixed colour value.
    EXPECT_EQ(colour("Ghost/Key"), colour("ParkingAids/Key"));
    EXPECT_NE(colour("Ghost/Key"), colour("Pause/Key")) << "the clash is drawn apart";
    EXPECT_EQ(get(kScreen + "/Card/Notice", "text"),
              "G is bound to both Parking aids and Ghost: rebind one of them.");
    EXPECT_EQ(get(kRows + "Pause/Pad", "label"), "Start") << "a bad saved number: the default";

    ask({{"op", "press"}, {"path", kScreen + "/Card/Restore_Button"}});
    EXPECT_EQ(field("conflicts"), 0);
    EXPECT_EQ(saved("KeyBindingGhost")["int"], platform::physicalKeyCode("H"));
    // Restoring also replaces the unusable 4000 in the save, where before only the label had
    // fallen back to the default.
    EXPECT_EQ(saved("PadBindingPause")["int"], platform::padInputCode("start"));
    EXPECT_EQ(get(kRows + "Ghost/Key", "label"), "H");
}

// The bindings saved in the menu drive the driving scene: its shortcuts, strips and hints.
TEST_F(ControlsScreenTest, TheDrivingSceneFollowsTheBindings) {
    ask({{"op", "prefs.set"}, {"key", "KeyBindingPause"}, {"int", platform::physicalKeyCode("P")}});
    ask({{"op", "prefs.set"},
         {"key", "KeyBindingThrottle"},
         {"int", platform::physicalKeyCode("I")}});
    ask({{"op", "prefs.set"}, {"key", "KeyBindingAltThrottle"}, {"int", 0}});
    ask({{"op", "prefs.set"},
         {"key", "KeyBindingStartEngine"},
         {"int", platform::physicalKeyCode("Q")}});
    ask({{"op", "prefs.set"}, {"key", "LastLevelSelectedIndex"}, {"int", 0}});
    ask({{"op", "start"}, {"scene", "Speedway"}});
    ask({{"op", "frames"}, {"count", 2}});
    key("Return");  // the start screen's Start, the menu's confirm
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(get(kHud + "KeyStrip/Keys", "text"),
              "I gas   S/↓ brake   A/← D/→ steer   Space handbrake");
    EXPECT_EQ(get(kHud + "FirstLevelHint/Text", "text"), "Press Q to start the engine.");

    key("E");
    // A full second passes, so an engine that was merely slow to start would not slip by as "not
    // started".
    ask({{"op", "run"}, {"seconds", 1}});
    EXPECT_EQ(ask({{"op", "field"}, {"target", "VehicleController.engineRunning"}})["value"], false)
        << "E is no longer the engine key";
    key("Q");
    ask({{"op", "run"}, {"seconds", 2}});
    EXPECT_EQ(ask({{"op", "field"}, {"target", "VehicleController.engineRunning"}})["value"], true);
    hold("F");
    ask({{"op", "key"}, {"key", "I"}, {"down", true}});
    ask({{"op", "run"}, {"seconds", 1}});
    EXPECT_GT(ask({{"op", "field"}, {"target", "VehicleController.speed"}})["value"], 3.0);
    ask({{"op", "key"}, {"key", "I"}, {"down", false}});

    // A pad press makes the pad the device in use, and the strip then uses that style's names,
    // such as ZR for the throttle.
    ask({{"op", "pad"}, {"button", "a"}, {"style", "nintendo"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(get(kHud + "PadStrip/Keys", "text"),
              "ZR gas   ZL brake   Stick ← Stick → steer   A handbrake");

    // Escape comes first, while the pause screen is still closed, so an inactive screen shows that
    // the key did nothing.
    key("Escape");
    EXPECT_EQ(get("/Canvas/PauseScreen", "active"), false) << "Escape is no longer pause";
    key("P");
    EXPECT_EQ(get("/Canvas/PauseScreen", "active"), true);
}

TEST_F(ControlsScreenTest, KeyAndPadRefuseNamesThatAreNoKeyOrInput) {
    openControls();
    // In turn: an unknown key, no key at all, an unknown pad input, an unknown pad style, and a
    // "down" that is text rather than true or false.
    for (const json& bad : {json{{"op", "key"}, {"key", "Hyper"}}, json{{"op", "key"}},
                            json{{"op", "pad"}, {"button", "w"}},
                            json{{"op", "pad"}, {"button", "a"}, {"style", "sega"}},
                            json{{"op", "key"}, {"key", "W"}, {"down", "yes"}}}) {
        const json answer = tryAsk(bad);
        EXPECT_EQ(answer["ok"], false) << bad.dump();
        EXPECT_TRUE(answer.contains("error")) << bad.dump();
    }
    // The last request names a real key, so this checks that a refused request is dropped whole
    // and does not leave W held.
    EXPECT_FALSE(platform::inputState().keyHeld("W"));
}

}  // namespace
