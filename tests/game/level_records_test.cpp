// Grading a won level and keeping its records: the stars and their reasons, the level's
// clock, the saved stars and best times that never go backwards, and the instant retry,
// on the real driving scene (content/scenes/Speedway.json) where the screens matter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "data/LevelRecords.h"
#include "driving/GameManager.h"
#include "driving/HitFeedback.h"
#include "driving/LevelGrade.h"
#include "driving/LevelTimer.h"
#include "driving/StarGrade.h"
#include "frontend/Cars.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

// --- The grade ------------------------------------------------------------------------------

struct GradeCase {
    int hits;
    float seconds;
    // Zero means that the level has no par.
    float parTime;
    int stars;
    const char* hitLine;
    const char* timeLine;
};

// One star is for the win itself, one for no hits and one for the time. Two hits and 41.23 s
// against a par of 30 leave only the first.
TEST(StarGrade, EachStarMissedSaysWhy) {
    const GradeCase cases[] = {
        {0, 12.34f, 20.0f, 3, "No hits", "Within par 20 s"},
        {1, 12.0f, 20.0f, 2, "1 hit", "Within par 20 s"},
        {2, 41.23f, 30.0f, 1, "2 hits", "41.2 s, par 30 s"},
        {0, 41.2f, 30.0f, 2, "No hits", "41.2 s, par 30 s"},
        // A time counts as shown: 30.04 reads 30.0 and makes par 30; 30.06 reads 30.1.
        {0, 30.04f, 30.0f, 3, "No hits", "Within par 30 s"},
        {0, 30.06f, 30.0f, 2, "No hits", "30.1 s, par 30 s"},
        {0, 27.0f, 27.5f, 3, "No hits", "Within par 27.5 s"},
        // Without a par every win has the time star.
        {0, 500.0f, 0.0f, 3, "No hits", "No par time"},
        {3, 5.0f, 0.0f, 2, "3 hits", "No par time"},
    };
    for (const GradeCase& c : cases) {
        const StarGrade grade = gradeWin(c.hits, c.seconds, c.parTime);
        const std::string label = std::to_string(c.hits) + " hits, " + std::to_string(c.seconds) +
                                  " s, par " + std::to_string(c.parTime);
        EXPECT_EQ(grade.stars, c.stars) << label;
        // The flag covers the hit star alone and does not depend on the time.
        EXPECT_EQ(grade.noHitStar, c.hits == 0) << label;
        EXPECT_EQ(grade.hitLine, c.hitLine) << label;
        EXPECT_EQ(grade.timeLine, c.timeLine) << label;
    }
}

// --- The records ----------------------------------------------------------------------------

struct Attempt {
    // Each row is played on top of the records the rows before it left, so their order matters and
    // a new row belongs at the end.
    int stars;
    float seconds;
    int savedStars;   // after the attempt
    float savedBest;  // after the attempt
    bool moreStars;
    bool newBestTime;
};

// Stars and time are kept apart: 3 stars in 28 s raise the stars but leave the 25 s, and a later 1
// star in 19.5 s does the opposite. A count of 9 or a time that is not a number changes nothing.
TEST(LevelRecords, NeverGoBackwards) {
    const Attempt attempts[] = {
        {2, 25.0f, 2, 25.0f, true, true},    // the first win sets both
        {1, 30.0f, 2, 25.0f, false, false},  // worse on both: nothing changes
        {3, 28.0f, 3, 25.0f, true, false},   // more stars, slower: only the stars
        {1, 19.5f, 3, 19.5f, false, true},   // fewer stars, faster: only the time
        {3, 19.5f, 3, 19.5f, false, false},  // the same again: nothing to save
        {0, 0.0f, 3, 19.5f, false, false},   // no time is no record
        {9, std::numeric_limits<float>::quiet_NaN(), 3, 19.5f, false, false},
    };
    // Shared by all the attempts, since each is judged against what is already saved.
    platform::MemoryPrefs prefs;
    int step = 0;
    for (const Attempt& a : attempts) {
        const LevelRecordUpdate update = recordLevelWin(prefs, 4, a.stars, a.seconds);
        EXPECT_EQ(update.moreStars, a.moreStars) << "attempt " << step;
        EXPECT_EQ(update.newBestTime, a.newBestTime) << "attempt " << step;
        EXPECT_EQ(savedLevelStars(prefs, 4), a.savedStars) << "attempt " << step;
        EXPECT_FLOAT_EQ(savedLevelBestTime(prefs, 4), a.savedBest) << "attempt " << step;
        ++step;
    }
    EXPECT_EQ(prefs.getInt("LevelStars4", -1), 3) << "the keys are named by the level index";
    // The level next to it must stay untouched, with no key written.
    EXPECT_FALSE(prefs.hasKey(GameKeys::LevelStarsKey(3)));
}

// Gives the test the engine's log messages, which it needs to count the lines about bad values.
class SavedRecordReads : public testing_support::EngineFixture {};

// Stars are valid from 0 to 3, and a best time has to be finite and not negative.
TEST_F(SavedRecordReads, ValuesOutOfRangeReadAsNoRecordWithOneLogLine) {
    platform::MemoryPrefs prefs;
    prefs.setInt(GameKeys::LevelStarsKey(0), 7);
    prefs.setInt(GameKeys::LevelStarsKey(1), -1);
    prefs.setInt(GameKeys::LevelStarsKey(2), 2);
    prefs.setFloat(GameKeys::LevelBestTimeKey(0), -3.0f);
    prefs.setFloat(GameKeys::LevelBestTimeKey(1), std::numeric_limits<float>::infinity());
    prefs.setFloat(GameKeys::LevelBestTimeKey(2), 12.5f);

    // Only lines logged after this point count, so anything from setting up is left out.
    const std::size_t before = messages().size();
    EXPECT_EQ(savedLevelStars(prefs, 0), 0);
    EXPECT_EQ(savedLevelStars(prefs, 1), 0);
    EXPECT_EQ(savedLevelStars(prefs, 2), 2);
    EXPECT_EQ(savedLevelBestTime(prefs, 0), 0.0f);
    EXPECT_EQ(savedLevelBestTime(prefs, 1), 0.0f);
    EXPECT_EQ(savedLevelBestTime(prefs, 2), 12.5f);
    // The four are 7 and -1 stars and the times -3 and infinity. The good values, 2 stars and 12.5
    // s, log nothing.
    ASSERT_EQ(messages().size() - before, 4u) << "one line for each bad value";
    // The stars of level 0 are read first, so the first new line has to name their key.
    EXPECT_NE(messages()[before].find("LevelStars0"), std::string::npos) << messages()[before];

    // A bad value counts as no record, so the next win replaces it.
    recordLevelWin(prefs, 0, 1, 40.0f);
    // Compared with the stored 7, one star would be no gain; since 7 reads as none, it is saved.
    EXPECT_EQ(savedLevelStars(prefs, 0), 1);
    EXPECT_EQ(savedLevelBestTime(prefs, 0), 40.0f);
}

// --- The driving scene as shipped -----------------------------------------------------------

class ShippedDrivingScene : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // Has to come before the load, since it gives the engine the game's content.
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        engine().prefs().setInt(GameKeys::LastLevelSelectedIndex, 0);
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        frames(1);
        manager = engine().findObjectOfType<GameManager>();
        timer = engine().findObjectOfType<LevelTimer>();
        grade = engine().findObjectOfType<LevelGrade>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(grade, nullptr);
    }
    // Null when there is no such screen.
    const platform::GameObject* screen(const char* name) {
        return engine().findByPath(std::string("/Canvas/") + name);
    }
    // Gives the text as the player sees it, translated. When nothing is found the result names the
    // path, so a failed comparison says which object is missing.
    std::string text(const std::string& path) {
        const platform::GameObject* o = engine().findByPath(path);
        const auto* t = o != nullptr ? o->getComponent<platform::Text>() : nullptr;
        return t != nullptr ? platform::shownText(*t, engine().translations())
                            : "<no text at " + path + ">";
    }

    // These belong to the scene loaded in SetUp. A test that restarts the level has to look them
    // up again.
    GameManager* manager = nullptr;
    LevelTimer* timer = nullptr;
    LevelGrade* grade = nullptr;
};

// The clock counts 2 s of play, stands through 3 s of pause, goes on to 3 s after resuming, and
// stops there once the level is lost.
TEST_F(ShippedDrivingScene, TheClockRunsOnlyWhileTheLevelIsPlayed) {
    EXPECT_EQ(text("/Canvas/StartScreen/Card/Par"), "Par time 20 s");
    run(1.0f);
    EXPECT_FALSE(timer->running()) << "before the start button";
    // Exactly zero, so no part of the second on the start screen is counted.
    EXPECT_EQ(timer->seconds(), 0.0f);

    manager->StartGame();
    run(2.0f);
    EXPECT_TRUE(timer->running());
    EXPECT_NEAR(timer->seconds(), 2.0f, 0.02f);
    EXPECT_EQ(text("/Canvas/GamePlayScreen/Clock/Time"), "2.0 s");
    EXPECT_EQ(text("/Canvas/GamePlayScreen/Clock/Par"), "par 20 s");

    manager->PauseGame();
    run(3.0f);
    EXPECT_FALSE(timer->running()) << "paused";
    EXPECT_NEAR(timer->seconds(), 2.0f, 0.02f) << "the clock stands while paused";

    manager->ResumeGame();
    run(1.0f);
    EXPECT_NEAR(timer->seconds(), 3.0f, 0.02f);

    manager->Level_Fail();
    run(2.0f);
    EXPECT_FALSE(timer->running()) << "after the outcome";
    EXPECT_NEAR(timer->seconds(), 3.0f, 0.02f);
}

// The records are set better than the coming win, so the card has to show the old best time and
// nothing saved may change.
TEST_F(ShippedDrivingScene, AWinShowsItsStarsTheReasonsAndTheBestTime) {
    engine().prefs().setFloat(GameKeys::LevelBestTimeKey(0), 14.2f);
    engine().prefs().setInt(GameKeys::LevelStarsKey(0), 3);
    manager->StartGame();
    run(1.0f);
    // Reports a hit without an obstacle, so the grade sees one hit while the level goes on.
    engine().findObjectOfType<HitFeedback>()->FeelHit("cone");
    // With the second before it this makes 25.3 s, over the par of 20. Together with the hit that
    // leaves one star.
    run(24.3f);
    manager->Level_Complete();
    manager->Level_Complete();  // the outcome checks repeat it every frame; it grades once

    EXPECT_TRUE(grade->graded());
    EXPECT_EQ(grade->stars(), 1);
    EXPECT_EQ(grade->hitReason(), "1 hit");
    EXPECT_EQ(grade->timeReason(), "25.3 s, par 20 s");
    EXPECT_EQ(text("/Canvas/CompleteScreen/Card/HitLine/Text"), "1 hit");
    EXPECT_EQ(text("/Canvas/CompleteScreen/Card/TimeLine/Text"), "25.3 s, par 20 s");
    // The line shows the saved best and not the time of this win.
    EXPECT_EQ(text("/Canvas/CompleteScreen/Card/Best"), "Best time 14.2 s");
    EXPECT_FALSE(grade->newBest());
    EXPECT_EQ(savedLevelStars(engine().prefs(), 0), 3) << "a worse win keeps the record";
    EXPECT_FLOAT_EQ(savedLevelBestTime(engine().prefs(), 0), 14.2f);

    // The stars pop in one after the other.
    EXPECT_EQ(grade->starsShown(), 0);
    const platform::GameObject* first =
        engine().findByPath("/Canvas/CompleteScreen/Card/Stars/Star_1/Filled");
    const platform::GameObject* second =
        engine().findByPath("/Canvas/CompleteScreen/Card/Stars/Star_2/Filled");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Long enough for more stars to appear if they were going to, so the count of 1 is final.
    run(2.0f);
    EXPECT_EQ(grade->starsShown(), 1);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(second->activeInHierarchy()) << "a star not earned stays empty";
}

// 9 s without a hit beats both the par of 20 and the saved 14.2.
TEST_F(ShippedDrivingScene, AFasterCleanWinIsANewBest) {
    engine().prefs().setFloat(GameKeys::LevelBestTimeKey(0), 14.2f);
    manager->StartGame();
    run(9.0f);
    manager->Level_Complete();
    EXPECT_EQ(grade->stars(), 3);
    // A reason is given only for a star that was missed, so with all three won both are empty.
    EXPECT_EQ(grade->hitReason(), "");
    EXPECT_EQ(grade->timeReason(), "");
    EXPECT_TRUE(grade->newBest());
    EXPECT_EQ(text("/Canvas/CompleteScreen/Card/Best"), "New best time: 9.0 s");
    EXPECT_EQ(savedLevelStars(engine().prefs(), 0), 3);
    EXPECT_NEAR(savedLevelBestTime(engine().prefs(), 0), 9.0f, 0.02f);
    run(2.0f);
    EXPECT_EQ(grade->starsShown(), 3);
}

// The retry key and pad button reach GameManager.RestartLevel from each of the four screens,
// and pressing it starts the driving scene again at once.
TEST_F(ShippedDrivingScene, InstantRetryRestartsFromEachScreen) {
    struct Case {
        const char* screen;
        // Takes a fresh level to the screen under test. The lambdas capture nothing, so they
        // convert to a plain function pointer.
        void (*reach)(GameManager&);
    };
    const Case cases[] = {
        {"GamePlayScreen", [](GameManager& gm) { gm.StartGame(); }},
        {"PauseScreen",
         [](GameManager& gm) {
             gm.StartGame();
             gm.PauseGame();
         }},
        {"CompleteScreen",
         [](GameManager& gm) {
             gm.StartGame();
             gm.Level_Complete();
         }},
        {"FailScreen",
         [](GameManager& gm) {
             gm.StartGame();
             gm.Level_Fail();
         }},
    };
    for (const Case& c : cases) {
        // The key and the pad button are looked up separately, so each screen is reached twice,
        // each time in a newly started level.
        for (const bool pad : {false, true}) {
            SCOPED_TRACE(std::string(c.screen) + (pad ? ", pad back" : ", Backspace"));
            // Looked up on every pass, because the restart in the pass before replaced the
            // manager.
            GameManager* gm = engine().findObjectOfType<GameManager>();
            ASSERT_NE(gm, nullptr);
            c.reach(*gm);
            frames(1);
            ASSERT_TRUE(screen(c.screen)->activeInHierarchy());

            // Laid out after the frame that brought the screen up, so the controls found are those
            // of that screen.
            const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
            const platform::ui::ControlRef retry =
                pad ? platform::ui::controlForPadButton(nodes, "back")
                    : platform::ui::controlForKey(nodes, "Backspace");
            ASSERT_NE(retry.button, nullptr);
            // With a second binding one press would do something more than restart.
            ASSERT_EQ(retry.button->bindings.size(), 1u);
            EXPECT_EQ(retry.button->bindings[0].operation, "RestartLevel");
            // Checked on both sides of the press, so the load is known to come from the button and
            // not from reaching the screen.
            EXPECT_FALSE(gm->sceneLoadStarted());
            EXPECT_TRUE(retry.activate());
            EXPECT_TRUE(gm->sceneLoadStarted());
            EXPECT_TRUE(screen("LoadingScreen")->activeInHierarchy());

            // The same level again, from its start screen, with a clock of its own.
            for (int frame = 0; frame < 600 && engine().findObjectOfType<GameManager>() == gm;
                 ++frame) {
                frames(1);
            }
            // Lets the new scene run a frame before its screen and clock are read.
            frames(1);
            ASSERT_NE(engine().findObjectOfType<GameManager>(), gm) << "the level did not restart";
            EXPECT_EQ(engine().activeSceneName(), "Speedway");
            EXPECT_TRUE(screen("StartScreen")->activeInHierarchy());
            // The start screen is showing, so a new clock has to stand at exactly zero.
            EXPECT_EQ(engine().findObjectOfType<LevelTimer>()->seconds(), 0.0f);
        }
    }
}

// --- The level selection and the menu --------------------------------------------------------

class ShippedFrontend : public testing_support::EngineFixture {
  protected:
    // Saves 3, 2 and 1 stars for levels 0, 2 and 6, before any scene is loaded to show them.
    void SetUp() override {
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        platform::Prefs& prefs = engine().prefs();
        prefs.setInt(GameKeys::FirstRun, 1);
        prefs.setInt(GameKeys::LevelStarsKey(0), 3);
        prefs.setInt(GameKeys::LevelStarsKey(2), 2);
        prefs.setInt(GameKeys::LevelStarsKey(6), 1);
        prefs.setInt(GameKeys::LevelStarsKey(15), 9);  // edited saved data: counts as none
    }
    std::string text(const std::string& path) {
        const platform::GameObject* o = engine().findByPath(path);
        const auto* t = o != nullptr ? o->getComponent<platform::Text>() : nullptr;
        return t != nullptr ? platform::shownText(*t, engine().translations())
                            : "<no text at " + path + ">";
    }
    // Looks at the star's own state and not at its parents, so a tile in a set that is not on show
    // can be checked too. A path that does not exist counts as unlit.
    bool lit(const std::string& tile, int star) {
        const platform::GameObject* o =
            engine().findByPath("/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/" +
                                tile + "/Stars/Star_" + std::to_string(star) + "/Filled");
        return o != nullptr && o->activeSelf();
    }
};

TEST_F(ShippedFrontend, LevelTilesShowTitleAndStarsAndSetsTheirShare) {
    // Stored as bought before the scene loads, ahead of selecting a car below.
    engine().prefs().setInt(GameKeys::CarBuyStatusKey(0), 1);
    ASSERT_TRUE(engine().loadSceneNow("Cars"));
    frames(2);
    Cars* garage = engine().findObjectOfType<Cars>();
    ASSERT_NE(garage, nullptr);
    garage->Select_Car();  // on to the level selection
    frames(2);
    const std::string levels = "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/";
    EXPECT_EQ(text(levels + "Level_01/Title"), "First Bay");
    EXPECT_EQ(text(levels + "Level_03/Title"), "Between the Lines");
    // Tiles count from 1 and saved levels from 0, so Level_01 shows the stars of level 0, Level_03
    // those of 2 and Level_16 those of 15.
    const bool level1[] = {lit("Level_01", 1), lit("Level_01", 2), lit("Level_01", 3)};
    const bool level2[] = {lit("Level_02", 1), lit("Level_02", 2), lit("Level_02", 3)};
    const bool level3[] = {lit("Level_03", 1), lit("Level_03", 2), lit("Level_03", 3)};
    const bool level16[] = {lit("Level_16", 1), lit("Level_16", 2), lit("Level_16", 3)};
    EXPECT_TRUE(level1[0] && level1[1] && level1[2]);
    EXPECT_FALSE(level2[0] || level2[1] || level2[2]);
    EXPECT_TRUE(level3[0] && level3[1] && !level3[2]);
    EXPECT_FALSE(level16[0] || level16[1] || level16[2]);

    const std::string card = "/Canvas/Level_Selection_Screen/Levels_Card/";
    // ROOKIE, REGULAR, EXPERT (six levels), RUSH HOUR: the stars won out of the most.
    const char* const shares[] = {"5 / 15", "1 / 15", "0 / 18", "0 / 24"};
    for (int set = 1; set <= 4; ++set) {
        // Sets count from 1 and the array from 0, hence the minus one.
        EXPECT_EQ(text(card + "Set_Titles/Set_Title_" + std::to_string(set) + "/Stars/Count"),
                  shares[set - 1])
            << "set " << set;
        // Moves on to the next set before its count is read in the next round.
        garage->Next_Level_Selection();
        frames(1);
    }
}

// The unusable 9 is left out of the total as well; counted as it stands, it would make 15.
TEST_F(ShippedFrontend, TheMenuShowsTheTotal) {
    ASSERT_TRUE(engine().loadSceneNow("Menu"));
    frames(2);
    // 3 + 2 + 1 stars saved, out of three for each of the 40 levels.
    EXPECT_EQ(text("/Canvas/All_Screen/Menu_Screen/Top_Bar/Stars/Count"), "6 / 120");
}

}  // namespace
