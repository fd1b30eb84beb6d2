// The whole game played with the keyboard alone, through the automation driver's "key" op
// and never a pointer op: from the first start through the consent screen, every screen of
// the menu scene, the garage (a car bought) and the level selection, and back, to a win of
// level 1 driven with held keys. Run in a 1280 x 720 and a 1280 x 800 window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AutomatedGame.h"
#include "data/GameKeys.h"
#include "platform/core/InputState.h"

namespace {

using nlohmann::json;

const std::string kSettings = "/Canvas/All_Screen/Setting_Screen/";
const std::string kMenu = "/Canvas/All_Screen/Menu_Screen/";

class KeyboardJourney : public testing::TestWithParam<int>,
                        protected testing_support::AutomatedGame {
  protected:
    KeyboardJourney() { platform::inputState() = {}; }

    /// Taps a key; answers the focused control's path afterwards ("" for none).
    std::string key(const std::string& name) {
        const json a = ask({{"op", "key"}, {"key", name}});
        return a.value("focus", json()).is_string() ? a["focus"].get<std::string>() : "";
    }
    void hold(const std::string& name, bool down) {
        ask({{"op", "key"}, {"key", name}, {"hold", down}});
    }
    std::string focus() {
        const json a = ask({{"op", "focus"}});
        return a["focus"].is_string() ? a["focus"].get<std::string>() : "";
    }
    bool active(std::string path) {
        if (path.back() == '/') {
            path.pop_back();
        }
        return ask({{"op", "get"}, {"path", path}, {"prop", "activeInHierarchy"}})["value"] == true;
    }
    json field(const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    }
    json pref(const std::string& k) { return ask({{"op", "prefs.get"}, {"key", k}}); }
    void frames(int n) { ask({{"op", "frames"}, {"count", n}}); }
    void until(const std::string& scene) {
        ask({{"op", "until"}, {"scene", scene}, {"max_seconds", 20}});
        frames(2);
    }
};

TEST_P(KeyboardJourney, ReachesEveryMenuScreenAndWinsTheFirstLevelWithKeysAlone) {
    ask({{"op", "prefs.set"}, {"key", GameKeys::WindowWidth}, {"int", 1280}});
    ask({{"op", "prefs.set"}, {"key", GameKeys::WindowHeight}, {"int", GetParam()}});
    ask({{"op", "start"}, {"scene", "Boot"}});
    ask({{"op", "run"}, {"seconds", 4}});

    // Consent: the focus starts on the first of the pair; the first key only shows the ring.
    ASSERT_TRUE(active("/Canvas/GDPR_Screen"));
    EXPECT_EQ(focus(), "/Canvas/GDPR_Screen/Card/Decline_Button");
    EXPECT_EQ(key("Right"), "/Canvas/GDPR_Screen/Card/Decline_Button");
    EXPECT_EQ(key("Right"), "/Canvas/GDPR_Screen/Card/Accept_Button");
    EXPECT_EQ(key("Right"), "/Canvas/GDPR_Screen/Card/Accept_Button") << "stops at the edge";
    key("Return");
    EXPECT_EQ(pref(GameKeys::PersonalisedAds)["int"], 1);
    until("Menu");

    // The welcome gift, then the menu with Play focused.
    ASSERT_TRUE(active("/Canvas/All_Screen/Claim_Reward_Screen"));
    EXPECT_EQ(focus(), "/Canvas/All_Screen/Claim_Reward_Screen/Card/Collect_Button");
    EXPECT_EQ(key("Return"), kMenu + "Hero/Play_Button");
    ASSERT_TRUE(active(kMenu));

    // Settings, through the top bar's gear.
    EXPECT_EQ(key("Up"), kMenu + "Top_Bar/Free_Cash_Button");
    EXPECT_EQ(key("Right"), kMenu + "Top_Bar/Settings_Button");
    EXPECT_EQ(key("Return"), kSettings + "Top_Bar/Options_Button");
    ASSERT_TRUE(active(kSettings));

    // Options: a slider moved with Left and Right, closed with Escape.
    EXPECT_EQ(key("Return"), kSettings + "Options_Screen/Card/Music_Row/Music_Slider");
    ASSERT_TRUE(active(kSettings + "Options_Screen"));
    key("Right");
    EXPECT_FLOAT_EQ(pref(GameKeys::GlobalMusicVolume)["float"].get<float>(), 0.3f);
    EXPECT_EQ(key("Down"), kSettings + "Options_Screen/Card/Effects_Row/Effects_Slider");
    EXPECT_EQ(key("Escape"), kSettings + "Top_Bar/Options_Button") << "back where it opened";
    EXPECT_FALSE(active(kSettings + "Options_Screen"));

    // Privacy choices: declined with the focused button.
    EXPECT_EQ(key("Right"), kSettings + "Top_Bar/Privacy_Choices_Button");
    EXPECT_EQ(key("Return"), kSettings + "Privacy_Choices_Screen/Card/Decline_Button");
    ASSERT_TRUE(active(kSettings + "Privacy_Choices_Screen"));
    key("Return");
    EXPECT_EQ(pref(GameKeys::PersonalisedAds)["int"], 0);
    EXPECT_FALSE(active(kSettings + "Privacy_Choices_Screen"));
    EXPECT_EQ(focus(), kSettings + "Top_Bar/Privacy_Choices_Button");

    // Back to the menu, on to the exit screen and back again.
    EXPECT_EQ(key("Escape"), kMenu + "Top_Bar/Settings_Button");
    ASSERT_TRUE(active(kMenu));
    EXPECT_EQ(key("Escape"), "/Canvas/All_Screen/Exit_Screen/Card/Stay_Button");
    ASSERT_TRUE(active("/Canvas/All_Screen/Exit_Screen"));
    key("Return");
    ASSERT_TRUE(active(kMenu));

    // The garage: Play is the menu's first focus once the way back is spent.
    EXPECT_EQ(key("Down"), kMenu + "Hero/Play_Button");
    key("Return");
    until("Cars");
    ASSERT_TRUE(active("/Canvas/Car_Selection_Screen"));
    EXPECT_EQ(focus(), "/Canvas/Car_Selection_Screen/Car_Select_Button");
    // Right steps to the next car, which is for sale: buy it and close the popup.
    EXPECT_EQ(key("Right"), "/Canvas/Car_Selection_Screen/Car_Buy_Button");
    EXPECT_EQ(key("Return"), "/Canvas/Purchase_Success_Screen/Card/Close_Button");
    ASSERT_TRUE(active("/Canvas/Purchase_Success_Screen"));
    EXPECT_EQ(pref("CarBuyStatus1")["int"], 1);
    EXPECT_EQ(key("Escape"), "/Canvas/Car_Selection_Screen/Car_Select_Button");
    EXPECT_FALSE(active("/Canvas/Purchase_Success_Screen"));

    // Home and back: the garage's back control is Escape.
    key("Escape");
    until("Menu");
    EXPECT_EQ(focus(), kMenu + "Hero/Play_Button");
    key("Return");
    until("Cars");

    // Level selection: the first open level is focused; sets step with Page Down.
    EXPECT_EQ(key("Return"), "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/Level_01");
    ASSERT_TRUE(active("/Canvas/Level_Selection_Screen"));
    key("PageDown");
    EXPECT_EQ(pref(GameKeys::LastLevelSetSelectedIndex)["int"], 1);
    // The grid shows one set at a time: back to the first, whose level 1 is open.
    key("PageUp");
    EXPECT_EQ(pref(GameKeys::LastLevelSetSelectedIndex)["int"], 0);
    EXPECT_EQ(key("Escape"), "/Canvas/Car_Selection_Screen/Car_Select_Button");
    ASSERT_TRUE(active("/Canvas/Car_Selection_Screen"));
    key("Return");
    EXPECT_EQ(focus(), "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/Level_01");
    key("Return");
    until("Speedway");

    // Level 1: start, engine, drive, coast into the bay, brake, neutral.
    EXPECT_EQ(focus(), "/Canvas/StartScreen/StartButton");
    EXPECT_EQ(key("Return"), "") << "the driving screen takes no focus";
    key("E");
    ask({{"op", "run"}, {"seconds", 2}});
    ASSERT_EQ(field("VehicleController.engineRunning"), true);
    key("F");
    hold("Up", true);
    for (int i = 0; i < 600 && field("VehicleController.speed").get<float>() < 20.0f; ++i) {
        frames(1);
    }
    hold("Up", false);
    for (int i = 0; i < 900 && field("BayPointer.distance").get<float>() > 0.8f; ++i) {
        frames(1);
    }
    hold("Down", true);
    for (int i = 0; i < 300 && field("VehicleController.speed").get<float>() > 0.3f; ++i) {
        frames(1);
    }
    hold("Down", false);
    key("N");
    ask({{"op", "run"}, {"seconds", 3}});
    EXPECT_EQ(field("LevelGrade.graded"), true);
    ASSERT_TRUE(active("/Canvas/CompleteScreen"));
    EXPECT_EQ(focus(), "/Canvas/CompleteScreen/Card/NextButton");
    EXPECT_EQ(ask({{"op", "state"}})["inputDevice"], "keyboard");
}

INSTANTIATE_TEST_SUITE_P(WindowHeights, KeyboardJourney, testing::Values(720, 800),
                         [](const auto& c) { return "Height" + std::to_string(c.param); });

}  // namespace
