// Level sets and players' own levels: the sets the levels catalogue names, the level grid
// of the set shown, and the levels players keep in the data folder's levels/ folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "app/GameContent.h"
#include "data/CatalogueHolders.h"
#include "data/GameData.h"
#include "data/GameKeys.h"
#include "data/LevelRecords.h"
#include "data/LevelSets.h"
#include "data/UserLevels.h"
#include "driving/BestRuns.h"
#include "driving/GameManager.h"
#include "frontend/Cars.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

using nlohmann::json;

// Simulated time handed to the engine per frame, in seconds, so frames(60) advances the game by
// about one second.
constexpr float kFrame = 1.0f / 60.0f;
// Ends in a slash so that a level's object name can be appended directly, giving a path ending in
// All_Game_Levels/Level_07 for index 6.
const std::string kLevelButtons = "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/";

// The shipped catalogue's sets, read as the game groups them, with the levels each holds.
struct Shown {
    std::string title;
    // Zero-based positions in the catalogue's entries, counted across all sets and not from the
    // start of this one.
    std::vector<int> levels;
};
// Works the grouping out from the JSON without calling levelSetsOf, so the tests compare the
// game's sets with an independent result.
std::vector<Shown> shippedSets() {
    std::ifstream in(std::string(KERBSIDE_CONTENT_DIR) + "/catalogues/levels.json");
    const json entries = json::parse(in).at("entries");
    std::vector<Shown> sets;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An entry without a "set" key reads as an empty title, which the test below treats as
        // staying in the current set.
        const std::string title = entries[i].value("set", "");
        // The first entry opens a set even when unnamed, so back() always has a set to refer to.
        // After that only a non-empty title differing from the current one opens another: A, "", B
        // gives A with levels 0 and 1, then B with level 2.
        if (sets.empty() || (!title.empty() && title != sets.back().title)) {
            sets.push_back({title, {}});
        }
        sets.back().levels.push_back(static_cast<int>(i));
    }
    return sets;
}
// How many levels the game ships: players' levels follow them.
int shippedLevels() {
    // Sets are filled in catalogue order, so the last level of the last set has the highest index,
    // and one more is the count. This relies on the catalogue holding at least one entry.
    return shippedSets().back().levels.back() + 1;
}
// Object names count from one while indices count from zero: index 0 gives Level_01 and index 9
// gives Level_10. The number is padded to two digits but grows wider when needed.
std::string levelName(int index) {
    char name[24];
    std::snprintf(name, sizeof name, "Level_%02d", index + 1);
    return name;
}

// Returns a separate copy of a catalogue entry, which tests edit and save as a player's level
// file. An index past the last entry makes at() throw.
json shippedLevel(std::size_t index) {
    std::ifstream in(std::string(KERBSIDE_CONTENT_DIR) + "/catalogues/levels.json");
    json entry = json::parse(in).at("entries").at(index);
    // The set name belongs to the catalogue's grouping, so it is taken out before the entry serves
    // as a level file.
    entry.erase("set");
    return entry;
}

// --- How entries make sets -----------------------------------------------------------------

TEST(LevelSets, ConsecutiveEntriesNamingOneSetFormItAndUnnamedOnesJoinTheSetBefore) {
    struct Case {
        const char* name;
        // One string per level, in level order; an empty string stands for an entry that names no
        // set.
        std::vector<std::string> named;
        // Expected sets as title, first level index and number of levels, so {"B", 2, 3} covers
        // levels 2, 3 and 4.
        std::vector<LevelSet> sets;
    };
    const std::vector<Case> cases = {
        {"every entry named", {"A", "A", "B", "B", "B"}, {{"A", 0, 2}, {"B", 2, 3}}},
        {"only the first of each named", {"A", "", "", "B", ""}, {{"A", 0, 3}, {"B", 3, 2}}},
        {"none named: one set", {"", "", ""}, {{"", 0, 3}}},
        {"unnamed first entries", {"", "A", ""}, {{"", 0, 1}, {"A", 1, 2}}},
        {"a name used again later is another set",
         {"A", "B", "A"},
         {{"A", 0, 1}, {"B", 1, 1}, {"A", 2, 1}}},
        {"no levels", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LevelSet> sets = levelSetsOf(c.named);
        ASSERT_EQ(sets.size(), c.sets.size());
        for (std::size_t k = 0; k < sets.size(); ++k) {
            EXPECT_EQ(sets[k].title, c.sets[k].title);
            EXPECT_EQ(sets[k].first, c.sets[k].first);
            EXPECT_EQ(sets[k].count, c.sets[k].count);
        }
    }
    // A covers levels 0 and 1, and B covers level 2. Index 1 therefore checks the end of a set, 2
    // the start of the next, and 3 lies past every level and gives -1.
    const std::vector<LevelSet> sets = levelSetsOf({"A", "A", "B"});
    EXPECT_EQ(levelSetHolding(sets, 1), 0);
    EXPECT_EQ(levelSetHolding(sets, 2), 1);
    EXPECT_EQ(levelSetHolding(sets, 3), -1);
}

// --- The game with a data folder ----------------------------------------------------------------

class LevelSelection : public ::testing::Test {
  protected:
    // The loaded player levels are held statically by UserLevels, so they would outlast the
    // fixture and reach the next test unless cleared. The runtime is destroyed first, so no game
    // is still running when they go.
    void TearDown() override {
        runtime_.reset();
        UserLevels::clear();
    }

    /// Writes a file of the data folder's levels/ folder.
    void writeText(const std::string& name, const std::string& text) {
        // Does nothing when the folder already exists, so several files can be written in turn.
        std::filesystem::create_directories(data_.path() / "levels");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a later call reads the folder. A file of the same name is overwritten.
        std::ofstream(data_.path() / "levels" / name) << text;
    }
    void writeLevel(const std::string& name, const json& entry) { writeText(name, entry.dump()); }

    /// Starts the game over the data folder as it stands (which reads the levels/ folder).
    void startGame() {
        // Files that should be found at start-up must be written before this call, since the
        // folder is read during set-up.
        platform::HeadlessOptions options;
        options.dataDirectory = data_.path();
        runtime_ = std::make_unique<platform::HeadlessRuntime>(options);
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        // These preferences are set after set-up, once the engine exists, and before the tests
        // load a scene, so each scene starts from the same saved state with car 0 marked as
        // bought.
        prefs().setInt(GameKeys::FirstRun, 1);
        prefs().setInt(GameKeys::CarBuyStatusKey(0), 1);
    }
    platform::Engine& engine() { return runtime_->engine(); }
    platform::Prefs& prefs() { return engine().prefs(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine().runFrame(kFrame);
        }
    }

    /// The level selection of the "Cars" scene, opened.
    Cars& openLevelSelection() {
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(engine().loadSceneNow("Cars"));
        frames(2);
        Cars* garage = engine().findObjectOfType<Cars>();
        EXPECT_NE(garage, nullptr);
        garage->Select_Car();
        frames(1);
        return *garage;
    }
    // Takes the zero-based level index and adds one for the object's name. The result is null when
    // the path finds no object or the object has no Button.
    platform::Button* levelButton(int index) {
        char name[32];
        std::snprintf(name, sizeof name, "Level_%02d", index + 1);
        platform::GameObject* o = engine().findByPath(kLevelButtons + name);
        return o != nullptr ? o->getComponent<platform::Button>() : nullptr;
    }
    std::vector<std::string> shownSetTitles(Cars& garage) {
        std::vector<std::string> titles;
        const int sets = static_cast<int>(AllLevelSet::instance->allSetInfo.size());
        for (int k = 0; k < sets; ++k) {
            titles.push_back(garage.shownSetTitle());
            garage.Next_Level_Selection();
        }
        return titles;
    }

    // Declared before runtime_ so that the folder is created first and destroyed last, as the
    // runtime is given its path.
    testing_support::DataFolder data_{"level-sets"};
    std::unique_ptr<platform::HeadlessRuntime> runtime_;
};

// Steps forward once per set, comparing title, index and levels each time, then checks wrapping in
// both directions and the binding of one button.
TEST_F(LevelSelection, TheGridShowsTheLevelsOfTheSetShownAndEveryButtonKeepsItsIndex) {
    startGame();
    Cars& garage = openLevelSelection();
    ASSERT_NE(AllLevelSet::instance, nullptr);
    const std::vector<Shown> expected = shippedSets();
    ASSERT_GE(expected.size(), 6u) << "the game ships at least six sets";
    EXPECT_EQ(expected.front().title, "ROOKIE");
    ASSERT_EQ(AllLevelSet::instance->allSetInfo.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(expected[k].title);
        EXPECT_EQ(garage.shownSetIndex(), static_cast<int>(k));
        EXPECT_EQ(garage.shownSetTitle(), expected[k].title);
        EXPECT_EQ(garage.shownLevels(), expected[k].levels);
        // The set's own header shows, with its title and its stars' share.
        const SetInfo::Set_Info& set = AllLevelSet::instance->allSetInfo[k];
        EXPECT_TRUE(set.obj_01->activeSelf() && set.obj_02->activeSelf() &&
                    set.obj_03->activeSelf());
        EXPECT_EQ(set.obj_01->findChild("Name")->getComponent<platform::Text>()->text,
                  expected[k].title);
        garage.Next_Level_Selection();
    }
    // The loop steps on after every set, the last included, so with six sets the sixth step is the
    // one that must return to index 0.
    EXPECT_EQ(garage.shownSetIndex(), 0) << "next on the last set wraps to the first";
    garage.Previous_Level_Selection();
    EXPECT_EQ(garage.shownSetTitle(), expected.back().title);
    // The saved value is the zero-based index of the set now shown. The default of -1 matches no
    // set, so a key that was never written fails the check.
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSetSelectedIndex, -1),
              static_cast<int>(expected.size()) - 1);

    // A level button calls the level selection with its own index, whichever set shows it.
    prefs().setInt(GameKeys::LevelCompletedByPlayer, shippedLevels());
    // The last set is showing at this point, so the first step wraps to index 0 and the second
    // reaches index 1.
    garage.Next_Level_Selection();
    garage.Next_Level_Selection();  // REGULAR
    const platform::Button* seventh = levelButton(6);
    ASSERT_NE(seventh, nullptr);
    ASSERT_EQ(seventh->bindings.size(), 1u);
    EXPECT_EQ(seventh->bindings[0].operation, "Select_Level_Index");
    // The argument is the catalogue index, 6 for the object named Level_07, and not the button's
    // place within its set.
    EXPECT_EQ(seventh->bindings[0].argument.i, 6);
}

// Players' levels for the tests below: two good files and one of each way a file can be bad.
class PlayersLevels : public LevelSelection {
  protected:
    // Only writes the files. Each test calls startGame itself, which leaves room to install a log
    // sink before they are read.
    void SetUp() override {
        json corner = shippedLevel(2);
        corner["info"]["levelTitle"] = "Corner Shop";
        // Written before a_lot.json although it sorts after it, so a list in the order of writing
        // would fail the name-order check.
        writeLevel("b_corner.json", corner);
        json lot = shippedLevel(0);
        lot["info"]["levelTitle"] = "My First Lot";
        writeLevel("a_lot.json", lot);
        writeText("notes.txt", "not a level");  // only *.json files are levels

        json title = shippedLevel(1);
        // A number where text is expected, to exercise the type check on a nested field.
        title["info"]["levelTitle"] = 3;
        writeLevel("bad_title.json", title);
        json noInfo = shippedLevel(1);
        noInfo.erase("info");
        writeLevel("bad_info.json", noInfo);
        json noBay = shippedLevel(1);
        // A reference into noBay, so erasing from it changes the document that is written out
        // below.
        json& children = noBay["layout"]["children"];
        for (auto it = children.begin(); it != children.end();) {
            // erase() returns the iterator after the removed element, so the loop steps on by
            // itself only when nothing was removed. Advancing after an erase as well would skip a
            // child.
            it = it->value("name", "") == "EndPoint" ? children.erase(it) : it + 1;
        }
        writeLevel("bad_bay.json", noBay);
        json prefab = shippedLevel(1);
        // The child's name, Ghost, is what the expected message uses to locate the fault, as
        // /Layout/Ghost.
        prefab["layout"]["children"].push_back({{"prefab", "NoSuchPrefab"}, {"name", "Ghost"}});
        writeLevel("bad_prefab.json", prefab);
        json gear = shippedLevel(1);
        gear["parkGear"] = "P";
        writeLevel("bad_gear.json", gear);
        // The text stops after a colon, so it fails as JSON before any field can be checked.
        writeText("bad_json.json", R"({"info": {"levelTitle": )");
    }
};

TEST_F(PlayersLevels, GoodFilesLoadInNameOrderAndEachBadOneIsNamedWithItsField) {
    std::vector<std::string> warnings;
    // Installed before startGame, because the warnings are logged while the folder is read.
    platform::log::ScopedSink sink([&](platform::log::Level level, std::string_view line) {
        if (level == platform::log::Level::Warning) {
            // Makes an owned string from the view, so the text remains available after the
            // callback returns.
            warnings.emplace_back(line);
        }
    });
    startGame();
    // Neither notes.txt nor any of the six bad files appears here.
    EXPECT_EQ(UserLevels::files(), (std::vector<std::string>{"a_lot.json", "b_corner.json"}));
    // Listed in file-name order, because the loop below compares entry by entry. Each second
    // string is only the beginning of the expected message.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"bad_bay.json", "levels/bad_bay.json: layout: needs a direct child named \"EndPoint\""},
        {"bad_gear.json", "levels/bad_gear.json: parkGear: expected \"D\" or \"R\", got \"P\""},
        {"bad_info.json", "levels/bad_info.json: info: missing, expected an object"},
        {"bad_json.json", "levels/bad_json.json: invalid JSON: parse error"},
        {"bad_prefab.json", "levels/bad_prefab.json: /Layout/Ghost: no prefab 'NoSuchPrefab'"},
        {"bad_title.json",
         "levels/bad_title.json: info.levelTitle: expected a string, got a number"},
    };
    const std::vector<UserLevels::Problem>& problems = UserLevels::problems();
    ASSERT_EQ(problems.size(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].first);
        EXPECT_EQ(problems[i].file, bad[i].first);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves the JSON parser's own wording after "parse error" open.
        EXPECT_EQ(problems[i].message.rfind(bad[i].second, 0), 0u) << problems[i].message;
        const bool logged = std::any_of(warnings.begin(), warnings.end(), [&](const auto& w) {
            // Looks for the message anywhere in the line, so the log may put other text around it.
            return w.find(problems[i].message) != std::string::npos;
        });
        EXPECT_TRUE(logged);
    }
    // The player is told, naming the first file, until the message times out.
    EXPECT_EQ(engine().message().rfind("Could not load levels/bad_bay.json: layout:", 0), 0u)
        << engine().message();
    // Six files are bad and the message names the first, which leaves five to count.
    EXPECT_NE(engine().message().find("\n5 more of your levels could not be loaded."),
              std::string::npos);
}

// Player levels take the indices straight after the built-in ones, in file-name order: with b
// built-in levels, a_lot.json is b and b_corner.json is b + 1.
TEST_F(PlayersLevels, TheyFormTheLastSetAlwaysOpenAfterTheBuiltInLevels) {
    startGame();
    Cars& garage = openLevelSelection();
    const int b = shippedLevels();
    // The two good files share one extra set instead of getting one each.
    ASSERT_EQ(AllLevelSet::instance->allSetInfo.size(), shippedSets().size() + 1);
    garage.Previous_Level_Selection();  // from the first set to the last
    EXPECT_EQ(garage.shownSetTitle(), UserLevels::kSetTitle);
    EXPECT_EQ(garage.shownLevels(), (std::vector<int>{b, b + 1}));
    EXPECT_EQ(UserLevels::levelIndexOf("a_lot.json"), b);
    EXPECT_EQ(UserLevels::levelIndexOf("b_corner.json"), b + 1);
    // A file that was rejected has no index, which is reported as -1.
    EXPECT_EQ(UserLevels::levelIndexOf("bad_title.json"), -1);
    const std::string title = engine()
                                  .findByPath(kLevelButtons + levelName(b + 1) + "/Title")
                                  ->getComponent<platform::Text>()
                                  ->text;
    EXPECT_EQ(title, "Corner Shop");
    // Nothing won yet: the built-in levels past the first are locked, the players' open.
    EXPECT_TRUE(levelButton(0)->interactable);
    EXPECT_FALSE(levelButton(1)->interactable);
    EXPECT_TRUE(levelButton(b)->interactable);
    EXPECT_TRUE(levelButton(b + 1)->interactable);
    ASSERT_NE(GameData::instance, nullptr);
    // The b built-in levels plus the two good files; rejected files take up no slot.
    EXPECT_EQ(GameData::instance->allLevelInformation.size(), static_cast<std::size_t>(b + 2));
}

TEST_F(PlayersLevels, APlayersLevelPlaysKeepsItsRecordsByFileAndOpensNothing) {
    startGame();
    const int b = shippedLevels();
    // The Speedway scene plays the level whose index is saved here, so this must be set before the
    // scene is loaded.
    prefs().setInt(GameKeys::LastLevelSelectedIndex, b);
    ASSERT_TRUE(engine().loadSceneNow("Speedway"));
    frames(2);
    const platform::GameObject* levels = engine().findByPath("/All_Game_Levels");
    ASSERT_EQ(levels->childCount(), b + 2);
    for (int i = 0; i < b + 2; ++i) {
        // Each level has a node under /All_Game_Levels, but only the one being played has its
        // contents built. The comparison fails both if level b is empty and if any other is
        // filled.
        EXPECT_EQ(levels->child(i)->childCount() > 0, i == b) << "level " << i;
    }
    EXPECT_NE(levels->child(b)->findChild("EndPoint"), nullptr);
    auto* manager = engine().findObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    manager->StartGame();
    // About one second of play passes before the level is completed, so there is time for the best
    // time to be above zero.
    frames(60);
    manager->Level_Complete();
    // Called directly so that the cash check below covers the payout step itself.
    manager->RewardPlayerWithCash();
    frames(2);

    EXPECT_EQ(prefs().getInt(GameKeys::UserLevelStarsKey("a_lot.json"), 0), 3);
    EXPECT_GT(prefs().getFloat(GameKeys::UserLevelBestTimeKey("a_lot.json"), 0.0f), 0.0f);
    // The lookup takes an index yet finds the stars stored under the file name; b + 1, which was
    // not played, gives 0.
    EXPECT_EQ(savedLevelStars(prefs(), b), 3);
    EXPECT_EQ(savedLevelStars(prefs(), b + 1), 0);
    // The first two are the keys that saving by index would have used, and the third records
    // progress through the built-in levels. A result of -1, the default, shows that none was
    // written.
    for (const std::string& untouched :
         {"LevelStars" + std::to_string(b), "LevelBestTime" + std::to_string(b),
          std::string("LevelCompletedByPlayer")}) {
        EXPECT_EQ(prefs().getInt(untouched, -1), -1) << untouched;
    }
    // Passes if the key was never written, since 1000 is then the default, or if it still holds
    // 1000.
    EXPECT_EQ(prefs().getInt(GameKeys::GameCash, 1000), 1000) << "a player's level pays no cash";
    // Its best run is kept by its file too: the index moves when files come and go.
    EXPECT_EQ(bestRunFile(engine(), b).filename(), "MyLevel-a_lot.json.kbdrive");
    // A built-in level has a fixed place in the catalogue, so its best run is named by index.
    EXPECT_EQ(bestRunFile(engine(), 0).filename(), "Level0.kbdrive");
}

TEST_F(PlayersLevels, TheBuiltInLevelsKeepTheirKeysBesideThem) {
    startGame();
    // Winning built-in level 2 saves under its index as without players' levels; the last
    // built-in level opens nothing, as when it was the last level of all.
    for (const int level : {2, shippedLevels() - 1}) {
        SCOPED_TRACE(level);
        prefs().setInt(GameKeys::LastLevelSelectedIndex, level);
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        frames(2);
        // Looked up again on each pass, because loading the scene creates its objects anew.
        auto* manager = engine().findObjectOfType<GameManager>();
        manager->StartGame();
        frames(60);
        manager->Level_Complete();
        frames(1);
        EXPECT_EQ(prefs().getInt(GameKeys::LevelStarsKey(level), 0), 3);
    }
    // Winning index 2 stores 3, the next index. Winning the last built-in level afterwards must
    // leave it at 3; opening the first player level would have stored shippedLevels() instead.
    EXPECT_EQ(prefs().getInt(GameKeys::LevelCompletedByPlayer, -1), 3);
    // Winning built-in levels must not write a record under a player's file name.
    EXPECT_EQ(prefs().getInt(GameKeys::UserLevelStarsKey("a_lot.json"), -1), -1);
}

// Both passes use the same data folder: the first runs before levels/ has been created by the
// test, the second with it present but empty.
TEST_F(LevelSelection, AnEmptyOrMissingFolderAddsNoSet) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "empty folder" : "no folder");
        if (folder) {
            std::filesystem::create_directories(data_.path() / "levels");
        }
        startGame();
        openLevelSelection();
        EXPECT_EQ(AllLevelSet::instance->allSetInfo.size(), shippedSets().size());
        EXPECT_TRUE(UserLevels::files().empty());
        EXPECT_EQ(engine().message(), "");
        // Destroys this pass's runtime before the next one is built. Assigning a new one in
        // startGame would otherwise construct it while the old one still existed.
        runtime_.reset();
    }
}

// The file meets the rules the bad files break: an info object with a text title, a gear of D, a
// known prefab and a direct child named EndPoint. Its extra key must not cause a rejection.
TEST_F(LevelSelection, AFileAsTheLevelEditorSavesItLoads) {
    // The editor's own mark ("verified") is a key of its own beside the entry's.
    writeText("two-cones.json", R"({
      "info": {"levelNo": "01", "levelTitle": "Two Cones",
               "levelObjective": "Drive between the two cones into the bay.",
               "levelCashReward": 150, "parTime": 20},
      "waypoints": [[0, 8], [0, 18]], "parkGear": "D",
      "layout": {"name": "Layout", "children": [
        {"name": "Lot1", "position": [-2, 0, 11], "components": [{"type": "Renderer", "fields":
          {"shape": "rectangle", "material": "DriveRoad", "layer": 0, "size": [20, 0, 36]}}]},
        {"prefab": "DriveCone", "name": "Cone1", "position": [-2, 0, 10]},
        {"name": "EndPoint", "position": [0, 0, 18]}]},
      "verified": {"seconds": 9.5}})");
    startGame();
    EXPECT_TRUE(UserLevels::problems().empty());
    EXPECT_EQ(UserLevels::files(), std::vector<std::string>{"two-cones.json"});
}

// Start-up finds no player levels here, so the file written later can only enter the game through
// prepareTestDrive.
TEST_F(LevelSelection, ATestDriveOfANewFileSavesItsLevelToPlay) {
    startGame();
    ASSERT_TRUE(engine().loadSceneNow("Cars"));  // a scene built from the levels catalogue
    frames(1);
    // As an editor would: save a file, then drive it at once.
    json made = shippedLevel(4);
    made["info"]["levelTitle"] = "Fresh";
    writeLevel("fresh.json", made);
    const int b = shippedLevels();
    // The only player level takes the first index after the built-in ones. The call also saves it
    // as the selected level, which the scene load below depends on.
    EXPECT_EQ(UserLevels::prepareTestDrive(engine(), "fresh.json"), b);
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), b);
    ASSERT_TRUE(engine().loadSceneNow("Speedway"));
    frames(2);
    EXPECT_EQ(engine().findObjectOfType<GameManager>()->playedLevelIndex(), b);
    ASSERT_NE(GameData::instance, nullptr);
    // The level information has grown by one, although a scene had already been built from the
    // shorter catalogue.
    EXPECT_EQ(GameData::instance->allLevelInformation.size(), static_cast<std::size_t>(b + 1));
    // Checks that the scene shows text from the file just saved, and not only that the index
    // matches.
    EXPECT_EQ(engine()
                  .findByPath("/Canvas/LevelInfo/LevelObjective")
                  ->getComponent<platform::Text>()
                  ->text,
              made["info"]["levelObjective"].get<std::string>());

    writeText("broken.json", "{");
    EXPECT_EQ(UserLevels::prepareTestDrive(engine(), "broken.json"), -1);
    // fresh.json is still in the folder and still valid, so the broken file is the first problem
    // listed.
    EXPECT_EQ(UserLevels::problems().at(0).file, "broken.json");
    // A failed test drive leaves the earlier selection, b, as it was.
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), b);
}

}  // namespace
