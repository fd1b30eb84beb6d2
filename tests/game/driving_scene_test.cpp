// The driving scene's controller: start, screens, control modes, tuning, fuel and life.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "DrivingScene.h"
#include "FieldRead.h"
#include "GameFixture.h"
#include "data/GameKeys.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleControls.h"

namespace {

using testing_support::DrivingScene;

// Loads a driving scene built for tests, calls its GameManager directly and checks screens,
// toggles, gauges, car values and saved preferences. Preferences come first, because the scene
// reads them as it starts; startScene then registers and loads the scene and runs one frame. Game
// time stands still behind the start screen, so a test that needs the tuning or the fuel watch
// must call StartGame and then run a little over three seconds. Many tests reload the scene for
// several cases within one fixture, so preferences and recorded calls carry over from one case to
// the next.
class DrivingSceneTest : public testing_support::GameFixture {
  protected:
    DrivingScene scene;

    platform::Prefs& prefs() { return runtime().prefs(); }
    /// Loads the scene and runs its first frame.
    void startScene() {
        scene.registerWith(engine());
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        frames(1);
    }
    GameManager& gm() { return *scene.manager; }
    // Counts only UI sounds played without a volume of their own; a sound with an explicit volume
    // is not taken for a button click.
    std::size_t clicks() {
        std::size_t n = 0;
        for (const auto& c : calls().matching("sound", "playUI")) {
            n += c["volume"].is_null() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DrivingSceneTest, ActivatesExactlyTheSavedCarOrTheFirstForAStaleIndex) {
    struct Case {
        int saved;
        int active;
    };
    // Indices 7 and -3 name no car in the scene, so both fall back to car 0.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{7, 0}, Case{-3, 0}}) {
        prefs().setInt(GameKeys::LastCarSelectedIndex, c.saved);
        scene.registerWith(engine());
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        // No frame has run at this point, so the choice of car must already be made while the
        // scene loads.
        for (int i = 0; i < scene.cars->childCount(); ++i) {
            EXPECT_EQ(scene.cars->child(i)->activeSelf(), i == c.active)
                << "saved " << c.saved << ", car " << i;
        }
        ASSERT_NE(scene.car(), nullptr);
        EXPECT_EQ(&scene.car()->gameObject(), scene.cars->child(c.active));
        EXPECT_FLOAT_EQ(gm().playerLife, 1.0f);
    }
}

TEST_F(DrivingSceneTest, FirstFrameWithNoSavedKeysStartsLevelZeroBehindTheStartScreen) {
    startScene();
    EXPECT_EQ(scene.activeScreen(), "StartScreen");
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(scene.levels->child(0)->activeSelf());
    EXPECT_FALSE(scene.levels->child(1)->activeSelf());
    EXPECT_EQ(gm().LevelObjective->text, "Objective 0");
    EXPECT_EQ(gm().LevelCashReward->text, "100");
    EXPECT_EQ(gm().LevelCompleteScreenCachText->text, "100");
    EXPECT_EQ(platform::shownText(*gm().LevelNo, engine().translations()), "Level 01");
    // The fallback of -1 tells a key that was never written from one written as 0.
    EXPECT_EQ(prefs().getInt(GameKeys::GameController, -1), 0)
        << "the control index is written back";
    EXPECT_EQ(clicks(), 1u) << "one click, from the control-mode setup";
    EXPECT_EQ(calls().count("ads", "hideBanner"), 1u);
    const platform::Vec3 goal = scene.goal->position();
    // This is where the first level's end marker stands, so the goal has been moved to it by the
    // end of the first frame.
    EXPECT_NEAR(goal.z, 30.0f, 1e-4f);
}

TEST_F(DrivingSceneTest, GoalTakesTheMarkersWorldPoseAndLocalScale) {
    prefs().setInt(GameKeys::LastLevelSelectedIndex, 1);
    startScene();
    const platform::GameObject* marker = scene.levels->child(1)->findChild("EndPoint");
    EXPECT_NEAR(scene.goal->position().z, marker->position().z, 1e-4f);
    EXPECT_NEAR(scene.goal->rotation().yawDegrees(), 90.0f, 1e-3f);
    EXPECT_EQ(scene.goal->localScale(), (platform::Vec3{1.5f, 1, 0.5f}))
        << "the marker's own scale, not its world scale";
    EXPECT_EQ(platform::shownText(*gm().LevelNo, engine().translations()), "Level 02");
    EXPECT_EQ(gm().LevelCashReward->text, "250");
}

// The number is the index plus one, padded to two digits: 0 gives "01", 9 gives "10", and 99 grows
// to "100" instead of being cut.
TEST_F(DrivingSceneTest, LevelNumberIsZeroPadded) {
    struct Case {
        int index;
        const char* text;
    };
    // Must be set before startScene registers the scene; with fewer levels, index 99 would count
    // as stale and show "Level 01".
    scene.options.levels = 100;
    for (const Case c :
         {Case{0, "Level 01"}, Case{9, "Level 10"}, Case{11, "Level 12"}, Case{99, "Level 100"}}) {
        prefs().setInt(GameKeys::LastLevelSelectedIndex, c.index);
        startScene();
        EXPECT_EQ(platform::shownText(*gm().LevelNo, engine().translations()), c.text);
    }
}

TEST_F(DrivingSceneTest, StaleLevelIndexPlaysTheFirstLevelThroughToTheNext) {
    // The largest int is here because the shown number is the index plus one, which would overflow
    // unless the index is replaced first.
    for (int stale : {40, -3, 2147483647}) {
        prefs().setInt(GameKeys::LastLevelSelectedIndex, stale);
        // The previous pass left progress at 1, which would make the check after Level_Complete
        // pass without proving anything.
        prefs().setInt(GameKeys::LevelCompletedByPlayer, 0);
        startScene();
        EXPECT_TRUE(scene.levels->child(0)->activeSelf()) << stale;
        EXPECT_NEAR(scene.goal->position().z, 30.0f, 1e-4f);
        EXPECT_EQ(gm().LevelObjective->text, "Objective 0");
        EXPECT_EQ(platform::shownText(*gm().LevelNo, engine().translations()), "Level 01");
        gm().Level_Complete();
        EXPECT_EQ(prefs().getInt(GameKeys::LevelCompletedByPlayer, 0), 1)
            << "progress as for level 0";
        gm().NextLevel();
        // The next level follows from the level really played: 0 plus 1, not 40 plus 1.
        EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), 1) << "on to level 1";
        frames(2);
    }
}

TEST_F(DrivingSceneTest, SavedControlIndexSetsTogglesAndMode) {
    struct Case {
        int saved;
        int toggleOn;  // -1: none
        int mode;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 2, 2}, Case{3, -1, 0}, Case{-1, -1, 0}}) {
        prefs().setInt(GameKeys::GameController, c.saved);
        startScene();
        for (int i = 0; i < 3; ++i) {
            // With toggleOn at -1 the comparison is false for each i, so one line covers both
            // "this one" and "none".
            EXPECT_EQ(scene.controlToggles[static_cast<std::size_t>(i)]->isOn(), i == c.toggleOn)
                << c.saved;
        }
        EXPECT_EQ(platform::mobileControlMode(), c.mode) << c.saved;
        // The fallback 99 is none of the cases, so a key that had been removed would fail here.
        EXPECT_EQ(prefs().getInt(GameKeys::GameController, 99), c.saved) << "saved unchanged";
    }
}

TEST_F(DrivingSceneTest, StartPauseResumeSwitchScreensAndTime) {
    startScene();
    gm().PauseGame();
    EXPECT_EQ(scene.activeScreen(), "PauseScreen");
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(test_support::readField<bool>(engine(), gm(), "_pauseButtonClicked"));
    EXPECT_EQ(calls().count("ads", "showInterstitialDefault"), 1u);
    gm().ResumeGame();
    EXPECT_EQ(scene.activeScreen(), "GamePlayScreen") << "resume from the start screen skips it";
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(test_support::readField<bool>(engine(), gm(), "_pauseButtonClicked"));
    gm().PauseGame();
    gm().StartGame();
    EXPECT_EQ(scene.activeScreen(), "GamePlayScreen");
    // One click comes from the control-mode setup on the first frame, and four from the calls
    // above: pause, resume, pause and start.
    EXPECT_EQ(clicks(), 5u);
}

// Each screen is switched on or off by comparing its name, so two screens with the same name both
// show, and a name that differs only in case matches none and leaves every screen off.
TEST_F(DrivingSceneTest, ChangeScreenMatchesByNameExactly) {
    startScene();
    gm().AllUiScreens[4]->setName("CompleteScreen");  // two screens now bear that name
    gm().ChangeScreen("CompleteScreen");
    int active = 0;
    for (auto* s : gm().AllUiScreens) {
        active += s->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 2);
    gm().ChangeScreen("completescreen");
    for (auto* s : gm().AllUiScreens) {
        EXPECT_FALSE(s->activeSelf());
    }
}

TEST_F(DrivingSceneTest, EngineStartSetsNeutralAndStopKeepsIt) {
    startScene();
    gm().StartGame();
    gm().StartEngine();
    EXPECT_TRUE(scene.car()->neutralGear);
    // Starting takes time, so the running state is checked only after a second of game time.
    run(1.0f);
    EXPECT_TRUE(scene.car()->engineRunning());
    const int starts = scene.car()->startCount();
    // Cleared by hand so that the check below can only pass if the second StartEngine sets neutral
    // again.
    scene.car()->neutralGear = false;
    gm().StartEngine();
    EXPECT_EQ(scene.car()->startCount(), starts) << "no new start-up while running";
    EXPECT_TRUE(scene.car()->neutralGear) << "neutral is set all the same";
    gm().StopEngine();
    EXPECT_FALSE(scene.car()->engineRunning());
    EXPECT_TRUE(scene.car()->neutralGear);
}

// Expected torque is 2000 × (1 + rating / 10): a rating of 5 gives 3000, and 10 gives 4000. With
// nothing saved the rating counts as 1, which gives 2200.
TEST_F(DrivingSceneTest, TuningComesThreeSecondsOfGameTimeAfterStart) {
    struct Case {
        float rating;
        float torque;
    };
    for (const Case c :
         {Case{-1.0f, 2200.0f}, Case{5.0f, 3000.0f}, Case{10.0f, 4000.0f}, Case{0.0f, 2000.0f}}) {
        // A negative rating stands for "nothing saved". That case has to come first, since the
        // ratings saved by later cases stay in the preferences.
        if (c.rating >= 0.0f) {
            prefs().setFloat(GameKeys::CarSpeed, c.rating);
        }
        startScene();
        run(5.0f);  // time stands on the start screen
        EXPECT_FLOAT_EQ(scene.car()->engineTorque, 2000.0f);
        EXPECT_FALSE(test_support::readField<bool>(engine(), gm(), "ActivePlayerRefrance"));
        gm().StartGame();
        // The two runs straddle the three-second mark: 2.9 s is still untuned, 3.1 s is tuned.
        run(2.9f);
        EXPECT_FLOAT_EQ(scene.car()->engineTorque, 2000.0f);
        run(0.2f);
        EXPECT_FLOAT_EQ(scene.car()->engineTorque, c.torque) << "rating " << c.rating;
        // For a rating of 0 the torque stays at 2000, so this flag is the only sign that the
        // tuning has run.
        EXPECT_TRUE(test_support::readField<bool>(engine(), gm(), "ActivePlayerRefrance"));
    }
}

// An edited or damaged save can hold any float. A rating that is not finite or lies outside
// 0 to 100 is not used: the tuning takes the default rating of 1.0 and logs one line for it.
TEST_F(DrivingSceneTest, ARatingThatIsNotUsableCountsAsOneAndIsLoggedOnce) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        float saved;
        float torque;  // engine torque after the tuning; brake, top speed and fuel rise 10 %
        bool logged;
    };
    const Case cases[] = {
        {GameKeys::CarSpeed, 1e20f, 2200.0f, true},
        {GameKeys::CarSpeed, kNaN, 2200.0f, true},
        {GameKeys::CarBrake, -kInf, 2200.0f, true},
        {GameKeys::CarMaxSpeed, -0.5f, 2200.0f, true},
        {GameKeys::CarFuelCapacity, kNaN, 2200.0f, true},  // read for capacity and tank
        {GameKeys::CarSpeed, 100.0f, 22000.0f, false},     // the top of the range is used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        // The other three ratings are set to 1.0, so each row differs in one key only and a value
        // left by the row before cannot interfere.
        for (const char* key : {GameKeys::CarSpeed, GameKeys::CarBrake, GameKeys::CarMaxSpeed,
                                GameKeys::CarFuelCapacity}) {
            prefs().setFloat(key, key == c.key ? c.saved : 1.0f);
        }
        // Messages pile up across the cases, so only those added after this point are counted.
        const std::size_t before = messages().size();
        startScene();
        gm().StartGame();
        run(3.1f);
        const platform::VehicleController& car = *scene.car();
        EXPECT_FLOAT_EQ(car.engineTorque, c.torque);
        // These hold in all rows, since each unusable rating is replaced by 1.0: 3000, 160 and 60
        // each rise by a tenth to 3300, 176 and 66.
        EXPECT_FLOAT_EQ(car.brakeTorque, 3300.0f);
        EXPECT_FLOAT_EQ(car.maxSpeed, 176.0f);
        EXPECT_FLOAT_EQ(car.fuelTankCapacity, 66.0f);
        EXPECT_FLOAT_EQ(car.fuelTank, 66.0f);
        std::size_t lines = 0;
        for (std::size_t i = before; i < messages().size(); ++i) {
            lines += messages()[i].find(std::string("saved ") + c.key) != std::string::npos;
        }
        // The capacity rating serves two values, capacity and tank, yet may leave only one line.
        EXPECT_EQ(lines, c.logged ? 1u : 0u);
    }
}

// A rating of 5 takes 60 to 60 × 1.5 = 90 for both values. Were only the capacity raised, the
// gauge would start at 60 / 90, about two thirds.
TEST_F(DrivingSceneTest, CapacityAndTankRiseTogetherSoAFullTankStaysFull) {
    prefs().setFloat(GameKeys::CarFuelCapacity, 5.0f);
    startScene();
    gm().StartGame();
    run(3.1f);
    EXPECT_FLOAT_EQ(scene.car()->fuelTankCapacity, 90.0f);
    EXPECT_FLOAT_EQ(scene.car()->fuelTank, 90.0f);
    frames(1);
    EXPECT_FLOAT_EQ(gm().CarFuel->fill(), 1.0f);
}

TEST_F(DrivingSceneTest, FuelMonitoringDecidesLossAndGaugeState) {
    struct Case {
        float tank;
        float capacity;
        bool won;
        bool lost;
        const char* state;
        float fill;
    };
    // The rows sit on the limits. A tank below 5 loses, 5.0 does not, and a level already won
    // cannot be lost. The gauge state turns at 100 units whatever the capacity, so 100 of 200 is
    // "Fuel Full" though the bar is half. The bar is tank / capacity held to at most 1, as with
    // 580 / 90, and a capacity of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {4.9f, 90, false, true, "Fuel Low", 4.9f / 90},
        {5.0f, 90, false, false, "Fuel Low", 5.0f / 90},
        {99.9f, 200, false, false, "Fuel Low", 99.9f / 200},
        {100.0f, 200, false, false, "Fuel Full", 0.5f},
        {580, 90, false, false, "Fuel Full", 1.0f},
        {4.0f, 90, true, false, "Fuel Low", 4.0f / 90},
        {50, 0, false, false, "Fuel Low", 0.0f},
    };
    for (const auto& c : cases) {
        startScene();
        gm().StartGame();
        run(3.1f);
        // Set only after the tuning has run, which would otherwise change both numbers.
        scene.car()->fuelTankCapacity = c.capacity;
        scene.car()->fuelTank = c.tank;
        // Has to be in place before the frame below, in which the loss is decided.
        gm()._levelCompleted = c.won;
        frames(1);
        EXPECT_EQ(scene.activeScreen() == "FailScreen", c.lost) << c.tank;
        EXPECT_EQ(gm().fuelAnimator->currentState(), c.state) << c.tank;
        EXPECT_NEAR(gm().CarFuel->fill(), c.fill, 1e-6f) << c.tank;
    }
}

// StartGame is not called, so the bar follows life even while game time stands still. A life of
// -0.05 shows as 0, since a fill cannot be negative.
TEST_F(DrivingSceneTest, LifeBarFollowsLifeAndShowsEmptyBelowZero) {
    startScene();
    gm().playerLife = 0.3f;
    frames(1);
    EXPECT_FLOAT_EQ(gm().Plife->fill(), 0.3f);
    gm().playerLife = -0.05f;
    frames(1);
    EXPECT_FLOAT_EQ(gm().Plife->fill(), 0.0f);
}

}  // namespace
