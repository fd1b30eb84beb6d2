// The front-end scenes as shipped: Boot, Menu and Cars loaded from the real content folder,
// checked against the catalogues they are built from, laid out at several window sizes and
// played from a fresh installation to a won level and back.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AutomatedGame.h"
#include "DataFolder.h"
#include "data/CatalogueHolders.h"
#include "data/GameData.h"
#include "data/SceneLoading.h"
#include "frontend/Cars.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/core/Rendering.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/desktop/Screenshot.h"
#include "props/Spinners.h"
#include "vehicle/VehicleController.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::GameObject;

// Root of the shipped content, fixed at compile time. The tests read the catalogues from here
// themselves and compare them with the objects the engine built, so an added car or level changes
// both sides of a comparison and needs no edit in this suite.
const fs::path kContent = KERBSIDE_CONTENT_DIR;

// A missing or malformed catalogue makes the parser throw, which fails the calling test at once
// instead of handing it an empty value that its loops would pass over.
json readCatalogue(const std::string& name) {
    std::ifstream in(kContent / "catalogues" / (name + ".json"));
    return json::parse(in);
}

// A data folder of this suite's own, removed afterwards.
class DataFolder : public testing_support::DataFolder {
  public:
    DataFolder() : testing_support::DataFolder("frontend") {}
};

// Every warning and error the game logs, kept from before the game is set up.
class ProblemLog {
  public:
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    // Must stay declared before the sink: members are built in order and destroyed in reverse, so
    // the list exists for as long as the sink can write to it.
    std::vector<std::string> problems_;
    // The callback holds a pointer to this object, so the log has to stay where it was built while
    // the sink is in place. The message is copied into a string because a view does not own its
    // characters.
    platform::log::ScopedSink sink_{[this](platform::log::Level level, std::string_view m) {
        if (level != platform::log::Level::Info) {
            problems_.emplace_back(m);
        }
    }};
};

// The headless game on the shipped content, with the driver a QA script would use. Presses
// go through the desktop layout's reach check, so a control hidden under a panel cannot be
// pressed here either. Every warning and error the game logs is kept for the test to see.
class Game : public ProblemLog, public testing_support::AutomatedGame {
  public:
    using AutomatedGame::AutomatedGame;

    // This and the helpers below turn a call into one JSON request for the driver, so the tests
    // work the game by the same named operations a script would send.
    void start(const std::string& scene) { ask({{"op", "start"}, {"scene", scene}}); }
    void frames(int count) { ask({{"op", "frames"}, {"count", count}}); }
    void run(double seconds) { ask({{"op", "run"}, {"seconds", seconds}}); }
    // Runs until the named scene is the current one, with a limit of 20 seconds so that a scene
    // change that fails to come cannot hang the suite.
    void until(const std::string& scene) {
        ask({{"op", "until"}, {"scene", scene}, {"max_seconds", 20}});
        frames(2);  // the new scene's start() has run
    }
    // The argument is left out of the request when it is null, so an operation without an argument
    // is sent as such and not with an explicit null.
    void press(const std::string& target, const json& arg = nullptr) {
        json r = {{"op", "press"}, {"target", target}};
        if (!arg.is_null()) {
            r["arg"] = arg;
        }
        ask(r);
    }
    json get(const std::string& path, const std::string& prop) {
        return ask({{"op", "get"}, {"path", path}, {"prop", prop}})["value"];
    }
    // Compares the JSON reply with true, so a reply that is not a boolean counts as not shown. The
    // property covers the parents too: a child of a hidden screen is not shown even when its own
    // flag is set.
    bool shown(const std::string& path) { return get(path, "activeInHierarchy") == true; }

    // Gives direct access to the object for checks that need its components. The pointer refers
    // into the running scene, so it should not be held across a scene change.
    GameObject* find(const std::string& path) { return engine().findByPath(path); }
};

// Puts the logged problems on separate lines for a failure message; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l + "\n";
    }
    return out;
}

// --- Loading -------------------------------------------------------------------------------

class FrontendScene : public testing::TestWithParam<const char*> {};

TEST_P(FrontendScene, LoadsAndRunsWithoutAWarning) {
    Game game;
    ASSERT_TRUE(game.engine().loadSceneNow(GetParam())) << joined(game.problems());
    // 120 frames of a sixtieth of a second are two seconds of play, so warnings raised by start-up
    // code and by the first updates are caught as well as those from loading.
    for (int i = 0; i < 120; ++i) {
        game.engine().runFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(game.problems().empty()) << joined(game.problems());
    // Every scene carries the persistent services first.
    ASSERT_FALSE(game.engine().roots().empty());
    EXPECT_EQ(game.engine().roots().front()->name(), "Services");
}

INSTANTIATE_TEST_SUITE_P(Shipped, FrontendScene, testing::Values("Boot", "Menu", "Cars"));

// The laid-out nodes come in drawing order, so a higher index means drawn later and therefore on
// top. The test checks the order of the three screens by index and then confirms it by aiming a
// press at a covered control.
TEST(BootScene, SplashIsDrawnAboveTheConsentAboveTheLoadingScreenAndTakesEveryPress) {
    Game game;
    ASSERT_TRUE(game.engine().loadSceneNow("Boot"));
    game.engine().runFrame(1.0f / 60.0f);
    const auto nodes = platform::ui::layoutUi(game.engine(), 1280, 720);
    // Gives the object's position in the drawing order, or -1 when it has not been laid out at
    // all.
    auto order = [&](const std::string& path) {
        const GameObject* o = game.find(path);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].object == o) {
                return static_cast<long>(i);
            }
        }
        return -1L;
    };
    const long loading = order("/Canvas/Loading_Screen");
    const long consent = order("/Canvas/GDPR_Screen");
    const long splash = order("/Canvas/Splash_Screen");
    // This check and the two strict comparisons after it also prove that all three screens were
    // laid out. If the consent were absent its index would be -1, and a loading index of 0 or more
    // could not be less than that.
    ASSERT_GE(loading, 0);
    EXPECT_LT(loading, consent);
    EXPECT_LT(consent, splash);
    // While the splash shows, a press on the consent's accept control lands on the splash.
    const GameObject* accept = game.find("/Canvas/GDPR_Screen/Card/Accept_Button");
    ASSERT_NE(accept, nullptr);
    // The accept control must be among the nodes even though it is covered. Otherwise the press
    // below would miss it for the wrong reason and the test would show nothing.
    const auto at =
        std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n.object == accept; });
    ASSERT_NE(at, nodes.end());
    const auto target =
        platform::ui::pressTargetAt(nodes, at->bounds.centerX(), at->bounds.centerY());
    // A null button means the press landed on something that is not a button, which is how the
    // splash swallows it.
    EXPECT_EQ(target.control.button, nullptr)
        << "the accept control was reachable through the splash";
}

// --- The garage and the catalogues ----------------------------------------------------------

TEST(Garage, ModelsCameraPositionsAndCarRecordsFollowTheCarsCatalogue) {
    const json cars = readCatalogue("cars")["entries"];
    ASSERT_FALSE(cars.empty());
    Game game;
    ASSERT_TRUE(game.engine().loadSceneNow("Cars"));
    // One frame lets the scene's start-up code run before its objects and records are read.
    game.engine().runFrame(1.0f / 60.0f);

    GameObject* models = game.find("/All_Cars");
    GameObject* positions = game.find("/All_Camera_Positions");
    ASSERT_NE(models, nullptr);
    ASSERT_NE(positions, nullptr);
    // The counts are asserted before the loop, so a mismatch stops the test here and the indexing
    // below stays in range for the three lists.
    ASSERT_EQ(models->childCount(), static_cast<int>(cars.size()));
    ASSERT_EQ(positions->childCount(), static_cast<int>(cars.size()));
    ASSERT_NE(Cars_Information::instance, nullptr);
    const auto& records = Cars_Information::instance->allCarsInfo;
    ASSERT_EQ(records.size(), cars.size());

    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i) + " (" + cars[i].value("name", "") + ")");
        const json& info = cars[i]["info"];
        EXPECT_EQ(records[i].carSpeed, info["carSpeed"].get<int>());
        EXPECT_EQ(records[i].carBrake, info["carBrake"].get<int>());
        EXPECT_EQ(records[i].carMaxSpeed, info["carMaxSpeed"].get<int>());
        EXPECT_EQ(records[i].carFuelCapacity, info["carFuelCapacity"].get<int>());
        EXPECT_EQ(records[i].carPrice, info["carPrice"].get<int>());

        GameObject* turntable = models->child(static_cast<int>(i));
        EXPECT_NE(turntable->getComponent<CarModelRotator>(), nullptr);
        GameObject* model = turntable->findChild("Model");
        ASSERT_NE(model, nullptr);
        // On show only: the model never drives and never counts as the player's car.
        const auto* body = model->getComponent<platform::RigidBody>();
        ASSERT_NE(body, nullptr);
        // A body that is not dynamic is not moved by forces or gravity, so the model stays where
        // the turntable holds it.
        EXPECT_NE(body->bodyType, platform::BodyType::Dynamic);
        const auto* controller = model->getComponent<platform::VehicleController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->isPlayer);
        // Seen from above: the camera position stands over the model, which is drawn full size.
        const platform::Vec3 over = positions->child(static_cast<int>(i))->position();
        const platform::Vec3 at = model->position();
        // The camera looks down the y axis, so x and z have to agree and y has to be greater. The
        // tolerance of a thousandth allows for rounding when positions are combined through the
        // parents.
        EXPECT_NEAR(over.x, at.x, 1e-3f);
        EXPECT_NEAR(over.z, at.z, 1e-3f);
        EXPECT_GT(over.y, at.y);
        // The world scale includes that of the turntable and the root above it, so a scaled parent
        // would show up here even if the model's own scale were 1.
        EXPECT_NEAR(model->lossyScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(model->lossyScale().z, 1.0f, 1e-4f);
    }
    // Neighbouring models stand apart: two turntables never overlap.
    for (int i = 1; i < models->childCount(); ++i) {
        // The difference is signed, so this also requires the models to run in rising x in
        // catalogue order. Centres at 0 and 10 pass; centres at 10 and 0 give -10 and fail, though
        // they are as far apart.
        EXPECT_GT(models->child(i)->position().x - models->child(i - 1)->position().x, 8.0f);
    }
}

TEST(Garage, ShowsTheSameCarsAsTheRoadInTheSameOrder) {
    // Content without the driving scene has nothing to compare with, so the test reports itself as
    // skipped and not as passed.
    if (!fs::exists(kContent / "scenes" / "Speedway.json")) {
        GTEST_SKIP() << "no driving scene in this content";
    }
    std::vector<platform::Color> garage;
    {
        // This game lives in an inner block so that it is gone before the second one starts. The
        // colours are copied into the list, so nothing kept from here points into the ended scene.
        Game game;
        ASSERT_TRUE(game.engine().loadSceneNow("Cars"));
        for (GameObject* turntable : game.find("/All_Cars")->children()) {
            const auto* body = turntable->findChild("Model")->findChild("Body");
            ASSERT_NE(body, nullptr);
            garage.push_back(body->getComponent<platform::SpriteRenderer>()->color);
        }
    }
    Game game;
    ASSERT_TRUE(game.engine().loadSceneNow("Speedway")) << joined(game.problems());
    GameObject* road = game.find("/All_Player_Cars");
    ASSERT_NE(road, nullptr);
    // The list lengths are compared first, because the loop below uses the road's count to index
    // the garage's colours.
    ASSERT_EQ(road->childCount(), static_cast<int>(garage.size()));
    for (int i = 0; i < road->childCount(); ++i) {
        const auto* body = road->child(i)->findChild("Body");
        ASSERT_NE(body, nullptr);
        const platform::Color c = body->getComponent<platform::SpriteRenderer>()->color;
        const platform::Color g = garage[static_cast<std::size_t>(i)];
        // The body colour serves as the car's identity. It is compared exactly, channel by channel
        // with alpha left out, since both scenes are expected to carry the same values and not
        // merely similar ones.
        EXPECT_TRUE(c.r == g.r && c.g == g.g && c.b == g.b) << "car " << i;
    }
}

// --- The level selection ----------------------------------------------------------------------

class LevelButtons : public testing::TestWithParam<int> {};

// The saved number counts completed levels while the buttons are indexed from 0, so the button at
// that index is the next level to play. With 2 saved, indexes 0, 1 and 2 are open and index 3 is
// locked.
TEST_P(LevelButtons, FollowTheLevelsCatalogueAndOpenWithTheSavedProgress) {
    const json levels = readCatalogue("levels")["entries"];
    ASSERT_FALSE(levels.empty());
    // Keeps the number inside the catalogue: with ten levels, 1000 becomes 9 and the ten buttons
    // should be open. The same parameter thus tests the last level whatever the catalogue's
    // length.
    const int completed = std::min(GetParam(), static_cast<int>(levels.size()) - 1);
    Game game;
    // Must be written before the scene loads, because the buttons take their state from the saved
    // progress while the scene starts.
    game.prefs().setInt("LevelCompletedByPlayer", completed);
    ASSERT_TRUE(game.engine().loadSceneNow("Cars"));
    game.engine().runFrame(1.0f / 60.0f);

    GameObject* buttons = game.find("/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->childCount(), static_cast<int>(levels.size()));
    ASSERT_NE(GameData::instance, nullptr);
    EXPECT_EQ(GameData::instance->allLevelInformation.size(), levels.size());
    const auto* cars = game.engine().findObjectOfType<Cars>();
    ASSERT_NE(cars, nullptr);
    // Needed for the sprite comparison in the loop: with a null sprite here, a button that has no
    // picture would compare equal and pass as open.
    ASSERT_NE(cars->levelSprite, nullptr);

    for (int i = 0; i < buttons->childCount(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(GameData::instance->allLevelInformation[static_cast<std::size_t>(i)].levelTitle,
                  levels[static_cast<std::size_t>(i)]["info"]["levelTitle"].get<std::string>());
        GameObject* level = buttons->child(i);
        const auto* button = level->getComponent<platform::Button>();
        const auto* image = level->getComponent<platform::Image>();
        GameObject* lock = level->findChild("Lock");
        ASSERT_NE(button, nullptr);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(lock, nullptr);
        // Makes sure the lock that was found hangs directly on this button and does not come from
        // deeper down.
        ASSERT_EQ(lock->parent(), level);
        // With exactly one binding, a press selects the level and does nothing else. The checks
        // that follow pin its target and require the argument to be the button's own index, so
        // buttons copied without changing the argument are caught.
        ASSERT_EQ(button->bindings.size(), 1u);
        EXPECT_EQ(button->bindings[0].type, "Cars");
        EXPECT_EQ(button->bindings[0].operation, "Select_Level_Index");
        EXPECT_EQ(button->bindings[0].argument.i, i);

        // The open state has to show in three places that are set separately: the control
        // responds, the lock is hidden and the picture is the open one. For a locked level each of
        // the three must be the opposite.
        const bool open = i <= completed;
        EXPECT_EQ(button->interactable, open);
        EXPECT_EQ(lock->activeSelf(), !open);
        EXPECT_EQ(image->sprite == cars->levelSprite, open);
    }
}

// Covers no progress, progress part of the way, and a number beyond the end that the test lowers
// to the last level.
INSTANTIATE_TEST_SUITE_P(SavedProgress, LevelButtons, testing::Values(0, 2, 1000));

// Walks through the sets in both directions: 0, forward to 1, back to 0, back again to the last,
// and forward to 0. Both wraps are passed this way.
TEST(LevelSets, EachSetShowsItsOwnThreeObjectsAndTheArrowsWrapAround) {
    Game game;
    // The first car has to be owned, since the level selection is reached by selecting a car.
    game.prefs().setInt("CarBuyStatus0", 1);
    game.start("Cars");
    game.frames(2);
    ASSERT_NE(AllLevelSet::instance, nullptr);
    const auto& sets = AllLevelSet::instance->allSetInfo;
    // Three sets are the fewest for which the steps below differ: with two, the set after the
    // first would also be the last, and a wrap could not be told from a plain step.
    ASSERT_GE(sets.size(), 3u);
    for (const auto& set : sets) {
        ASSERT_NE(set.obj_01, nullptr);
        ASSERT_NE(set.obj_02, nullptr);
        ASSERT_NE(set.obj_03, nullptr);
    }
    game.press("Cars.Select_Car");
    // Checks the objects of every set and not just the chosen one, so a set left visible after an
    // arrow press is caught too.
    auto expectShown = [&](std::size_t selected) {
        for (std::size_t j = 0; j < sets.size(); ++j) {
            for (const GameObject* o : {sets[j].obj_01, sets[j].obj_02, sets[j].obj_03}) {
                EXPECT_EQ(o->activeInHierarchy(), j == selected)
                    << o->path() << " with set " << selected;
            }
        }
    };
    expectShown(0);
    game.press("Cars.Next_Level_Selection");
    expectShown(1);
    // Two presses from set 1: the first returns to set 0 and the second wraps to the last set.
    // With four sets the path is 1, 0, 3.
    game.press("Cars.Previous_Level_Selection");
    game.press("Cars.Previous_Level_Selection");
    expectShown(sets.size() - 1);
    game.press("Cars.Next_Level_Selection");
    expectShown(0);
}

// --- The rating panel ------------------------------------------------------------------------

class RatingPanel : public testing::TestWithParam<int> {};

TEST_P(RatingPanel, LightsTheChosenStarsAndOffersTheMatchingFollowUp) {
    const int stars = GetParam();
    Game game;
    game.prefs().setInt("FirstRun", 1);
    game.start("Menu");
    game.frames(2);
    const std::string panel = "/Canvas/All_Screen/Setting_Screen/Rate_Card/";
    game.press("Menu.Change_Screen", "/Canvas/All_Screen/Setting_Screen");
    // Both follow-ups must be hidden before a rating is given; otherwise finding one afterwards
    // would not show that the rating brought it up.
    EXPECT_FALSE(game.shown(panel + "Rate_PleaseRateUs_Button"));
    EXPECT_FALSE(game.shown(panel + "Rate_Thanks_Button"));
    game.press("Menu.SendStars", stars);
    GameObject* row = game.find(panel + "Rate_Us_All_Stars");
    ASSERT_NE(row, nullptr);
    // The loop below indexes five children, so the count is asserted first.
    ASSERT_EQ(row->childCount(), 5);
    // Stars count from 1 and children from 0. For a rating of 3, children 0 to 2 are filled and
    // children 3 and 4 are not.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(row->child(k - 1)->findChild("Filled")->activeSelf(), k <= stars) << "star " << k;
    }
    // Four or five stars ask for a store review; fewer just thank the player.
    EXPECT_EQ(game.shown(panel + "Rate_PleaseRateUs_Button"), stars >= 4);
    EXPECT_EQ(game.shown(panel + "Rate_Thanks_Button"), stars <= 3);
    EXPECT_FALSE(game.shown(panel + "Rate_Hint")) << "the hint makes room for the follow-up";
}

// Takes both ends of the range and the two ratings on either side of the change from thanks to
// review.
INSTANTIATE_TEST_SUITE_P(Stars, RatingPanel, testing::Values(1, 3, 4, 5));

// --- Layout ------------------------------------------------------------------------------------

// One thing a player sees: a scene, the presses that lead there, and what must then show.
struct Screen {
    // More than a label: open() waits longer for boot-consent, the layout test expects nothing to
    // press on boot-splash, other tests look their screen up by it, and the picture files are
    // named after it. Rename it in those places together.
    const char* name;
    const char* scene;
    // Sent in this order, as a control has to be reachable when its turn comes. A null argument
    // means the operation takes none.
    std::vector<std::pair<std::string, json>> presses;
    // Path of an object that is shown once the presses have worked, so a test does not go on to
    // measure the wrong screen.
    const char* showing;
    // Cash saved before the scene starts. Entries that leave it out have 1000.
    int cash = 1000;
};

// The list shared by the layout, picture, consent and key tests, so a screen added here is at once
// laid out at each window size and rendered. cars-purchase and cars-no-cash make the same presses
// and differ in cash alone, so the second car must cost more than 0 and at most 1000 for both to
// come out as named.
std::vector<Screen> allScreens() {
    const std::string menu = "/Canvas/All_Screen/";
    return {
        {"boot-splash", "Boot", {}, "/Canvas/Splash_Screen"},
        {"boot-consent", "Boot", {}, "/Canvas/GDPR_Screen/Card"},
        {"menu-claim", "Menu", {}, "/Canvas/All_Screen/Claim_Reward_Screen"},
        {"menu-main",
         "Menu",
         {{"Menu.Change_Screen", menu + "Menu_Screen"}},
         "/Canvas/All_Screen/Menu_Screen"},
        {"menu-settings",
         "Menu",
         {{"Menu.Change_Screen", menu + "Menu_Screen"},
          {"Menu.Change_Screen", menu + "Setting_Screen"}},
         "/Canvas/All_Screen/Setting_Screen"},
        {"menu-privacy",
         "Menu",
         {{"Menu.Change_Screen", menu + "Menu_Screen"},
          {"Menu.Change_Screen", menu + "Setting_Screen"},
          {"PrivacyChoices.Open", nullptr}},
         "/Canvas/All_Screen/Setting_Screen/Privacy_Choices_Screen"},
        {"menu-rated",
         "Menu",
         {{"Menu.Change_Screen", menu + "Menu_Screen"},
          {"Menu.Change_Screen", menu + "Setting_Screen"},
          {"Menu.SendStars", 5}},
         "/Canvas/All_Screen/Setting_Screen/Rate_Card/Rate_PleaseRateUs_Button"},
        {"menu-exit",
         "Menu",
         {{"Menu.Change_Screen", menu + "Menu_Screen"},
          {"Menu.Change_Screen", menu + "Exit_Screen"}},
         "/Canvas/All_Screen/Exit_Screen"},
        {"cars-garage", "Cars", {}, "/Canvas/Car_Selection_Screen/Car_Select_Button"},
        {"cars-locked",
         "Cars",
         {{"Cars.Next_CarSelection", nullptr}},
         "/Canvas/Car_Selection_Screen/Car_Buy_Button"},
        {"cars-levels", "Cars", {{"Cars.Select_Car", nullptr}}, "/Canvas/Level_Selection_Screen"},
        {"cars-purchase",
         "Cars",
         {{"Cars.Next_CarSelection", nullptr}, {"Cars.Buy_Car", nullptr}},
         "/Canvas/Purchase_Success_Screen"},
        {"cars-no-cash",
         "Cars",
         {{"Cars.Next_CarSelection", nullptr}, {"Cars.Buy_Car", nullptr}},
         "/Canvas/Purchase_Fail_Screen",
         0},
    };
}

// Opens the screen on a game whose player owns the first car and has the screen's cash.
void open(Game& game, const Screen& screen) {
    // Both values are saved before the scene starts, so that its start-up code already finds them.
    game.prefs().setInt("CarBuyStatus0", 1);
    game.prefs().setInt("GameCash", screen.cash);
    game.start(screen.scene);
    game.frames(2);
    if (std::string(screen.name) == "boot-consent") {
        // Long enough for the splash to end and uncover the consent card. The entry for
        // boot-splash skips this wait and is still under the splash after the shorter run at the
        // end.
        game.run(3.2);
    }
    // The presses go through the reach check, so an entry whose control is covered on the way
    // fails here and not later as a layout problem.
    for (const auto& [target, arg] : screen.presses) {
        game.press(target, arg);
    }
    game.run(1.2);  // the garage camera has finished its glide
}

struct Window {
    int width;
    int height;
};

class ScreenLayout : public testing::TestWithParam<Window> {};

// Nothing cut off by the window and no two controls a player can press on top of each other,
// on every screen of the front end.
TEST_P(ScreenLayout, EveryElementIsInsideTheWindowAndNoPressableControlsOverlap) {
    const Window w = GetParam();
    for (const Screen& screen : allScreens()) {
        SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(w.width) + "x" +
                     std::to_string(w.height));
        Game game;
        open(game, screen);
        ASSERT_TRUE(game.shown(screen.showing));
        // The window size is an argument of the layout, so the headless game can be measured at
        // sizes no real window has.
        const auto nodes = platform::ui::layoutUi(game.engine(), w.width, w.height);
        std::vector<std::size_t> pressable;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& r = nodes[i].bounds;
            // Half a pixel of tolerance on each side absorbs rounding from scaling. At 1280 wide,
            // a right edge at 1280.4 passes and one at 1280.6 fails.
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w.width + 0.5f &&
                        r.y + r.height <= w.height + 0.5f)
                << nodes[i].object->path() << " at " << r.x << "," << r.y << " size " << r.width
                << "x" << r.height;
            if (platform::ui::isInteractable(nodes[i])) {
                const auto hit = platform::ui::pressTargetAt(nodes, r.centerX(), r.centerY());
                // A control counts as pressable when a press at its centre reaches that same node.
                // Controls covered by a panel are dropped here, so a popup lying over the buttons
                // of the screen below is not reported as an overlap.
                if (hit.node == static_cast<int>(i)) {
                    pressable.push_back(i);
                }
            }
        }
        // The splash takes every press while it shows; every other screen has something to press.
        EXPECT_EQ(pressable.empty(), std::string(screen.name) == "boot-splash");
        for (std::size_t a = 0; a < pressable.size(); ++a) {
            // Starts after the first index, so each pair is compared once and no control is
            // compared with itself.
            for (std::size_t b = a + 1; b < pressable.size(); ++b) {
                const auto& p = nodes[pressable[a]].bounds;
                const auto& q = nodes[pressable[b]].bounds;
                // Two rectangles are apart when they are separated along at least one axis. A
                // control from x 100 with width 50 ends at 150, so a neighbour starting at 149.6
                // still counts as apart within the half pixel, while one at 149 needs a gap in y.
                const bool apart = p.x + p.width <= q.x + 0.5f || q.x + q.width <= p.x + 0.5f ||
                                   p.y + p.height <= q.y + 0.5f || q.y + q.height <= p.y + 0.5f;
                EXPECT_TRUE(apart) << nodes[pressable[a]].object->path() << " overlaps "
                                   << nodes[pressable[b]].object->path();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout,
                         testing::Values(Window{1280, 720}, Window{800, 600}, Window{1920, 1080},
                                         Window{2400, 1080}));

// Every screen renders with the desktop renderer into a picture with something on it.
TEST(ScreenPictures, EveryScreenRendersWithTheDesktopRenderer) {
    // Declared outside the loop so that the one folder holds the pictures of all the screens and
    // is removed when the test ends.
    DataFolder folder;
    for (const Screen& screen : allScreens()) {
        SCOPED_TRACE(screen.name);
        Game game;
        open(game, screen);
        std::string error;
        const fs::path file = folder.path() / (std::string(screen.name) + ".png");
        ASSERT_TRUE(platform::renderScreenshot(game.engine(), file, 1280, 720, &error)) << error;
        // PNG packs flat areas very tightly, so the size of the file stands in for how much is
        // drawn. This catches a blank picture but not one that shows the wrong thing.
        EXPECT_GT(fs::file_size(file), 10000u) << "a picture that is nearly one flat colour";
    }
}

// Declining is offered as plainly as accepting: side by side, the same size and colour, on
// the consent screen and in the settings' privacy choices, at every window size.
TEST(ConsentScreens, DeclineAndAcceptAreSideBySideAndOfEqualWeight) {
    const std::string menu = "/Canvas/All_Screen/";
    struct Case {
        const char* screen;
        std::string card;
    };
    for (const Case& c :
         {Case{"boot-consent", "/Canvas/GDPR_Screen/Card/"},
          Case{"menu-privacy", menu + "Setting_Screen/Privacy_Choices_Screen/Card/"}}) {
        // Kept in a local because the iterator found below points into it and is still used when
        // the screen is opened.
        const auto screens = allScreens();
        const auto it = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) {
            return std::string(s.name) == c.screen;
        });
        ASSERT_NE(it, screens.end());
        Game game;
        open(game, *it);
        // The same running game is laid out at both sizes, since a layout takes the window as an
        // argument and needs no restart.
        for (const Window w : {Window{1280, 720}, Window{800, 600}}) {
            SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(w.width));
            const auto nodes = platform::ui::layoutUi(game.engine(), w.width, w.height);
            // Finds the laid-out node of a control on this card. The null test on the object keeps
            // a wrong path from matching a node without an object. The pointer refers into the
            // current layout and is valid for this window size alone.
            auto node = [&](const std::string& name) -> const platform::ui::UiNode* {
                const GameObject* o = game.find(c.card + name);
                for (const auto& n : nodes) {
                    if (n.object == o && o != nullptr) {
                        return &n;
                    }
                }
                return nullptr;
            };
            const auto* decline = node("Decline_Button");
            const auto* accept = node("Accept_Button");
            ASSERT_TRUE(decline != nullptr && accept != nullptr);
            ASSERT_TRUE(decline->button != nullptr && accept->button != nullptr);
            EXPECT_FLOAT_EQ(decline->bounds.width, accept->bounds.width);
            EXPECT_FLOAT_EQ(decline->bounds.height, accept->bounds.height);
            // An equal top edge together with the next check places the two in one row without
            // overlap, decline on the left: its right edge may touch the left edge of accept but
            // not pass it.
            EXPECT_FLOAT_EQ(decline->bounds.y, accept->bounds.y) << "not side by side";
            EXPECT_LE(decline->bounds.x + decline->bounds.width, accept->bounds.x);
            EXPECT_TRUE(decline->button->color == accept->button->color);
            EXPECT_EQ(decline->button->choice, accept->button->choice);
            EXPECT_TRUE(platform::ui::isInteractable(*decline) &&
                        platform::ui::isInteractable(*accept));
            // Equal looks would mean little if one control were covered, so a press at each centre
            // has to reach that very button.
            for (const auto* b : {decline, accept}) {
                const auto hit =
                    platform::ui::pressTargetAt(nodes, b->bounds.centerX(), b->bounds.centerY());
                EXPECT_EQ(hit.control.button, b->button) << "covered: " << b->object->path();
            }
        }
    }
}

// The settings' privacy choices reopen the question: each answer is saved, passed to the ad
// service and shown the next time; closing keeps the answer.
TEST(PrivacyChoices, ChangeTheAnswerFromTheSettingsScreen) {
    const std::string card = "/Canvas/All_Screen/Setting_Screen/Privacy_Choices_Screen/Card/";
    const auto screens = allScreens();
    const auto it = std::find_if(screens.begin(), screens.end(), [](const Screen& s) {
        return std::string(s.name) == "menu-privacy";
    });
    ASSERT_NE(it, screens.end());
    Game game;
    // The consent question counts as asked while no answer on personalised ads is saved. That is
    // the state behind the text for a player who has not answered, with neither control marked as
    // selected.
    game.prefs().setInt("FirstAdsRun", 1);
    open(game, *it);
    EXPECT_EQ(game.get(card + "Current_Choice", "text"),
              "Not answered yet: ads are not personalised.");
    EXPECT_EQ(game.get(card + "Decline_Button", "selected"), false);
    EXPECT_EQ(game.get(card + "Accept_Button", "selected"), false);
    // Empties the record of service calls; the reply is not needed. Each later request returns
    // what came in since the one before, which is why every step below can expect exactly one
    // setting call.
    game.ask({{"op", "calls"}});

    struct Step {
        const char* press;
        int saved;
        bool personalised;
        // How often consent is granted to the ad service in this step: once when accepting and not
        // at all when declining.
        std::size_t grants;
        const char* shown;
    };
    // Declining comes both before and after accepting, so the test covers a first answer, a change
    // to yes and a withdrawal. The last step leaves 0 saved, which the check after closing relies
    // on.
    for (const Step& step :
         {Step{"PrivacyChoices.Decline", 0, false, 0, "Now: ads not based on your data."},
          Step{"PrivacyChoices.Accept", 1, true, 1, "Now: ads that suit you."},
          Step{"PrivacyChoices.Decline", 0, false, 0, "Now: ads not based on your data."}}) {
        SCOPED_TRACE(step.press);
        game.press(step.press);
        // Giving an answer closes the panel by itself, and the settings screen beneath has to
        // remain.
        EXPECT_FALSE(game.shown("/Canvas/All_Screen/Setting_Screen/Privacy_Choices_Screen"));
        EXPECT_TRUE(game.shown("/Canvas/All_Screen/Setting_Screen"));
        // The default of -1 tells an answer that was not saved from a saved refusal, which is 0.
        EXPECT_EQ(game.prefs().getInt("PersonalisedAds", -1), step.saved);
        EXPECT_EQ(game.prefs().getInt("FirstAdsRun", 0), 1) << "the consent flag keeps its meaning";
        const json calls = game.ask({{"op", "calls"}})["calls"];
        std::vector<json> asked;
        std::size_t grants = 0;
        for (const json& c : calls) {
            if (c["service"] == "ads" && c["call"] == "setPersonalisedAds") {
                asked.push_back(c);
            }
            grants += c["service"] == "ads" && c["call"] == "grantConsent" ? 1 : 0;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]["personalised"], step.personalised);
        EXPECT_EQ(grants, step.grants);

        // Reopening shows the saved answer and also leaves the panel open for the next step's
        // press. The first step finds it open from the entry in allScreens().
        game.press("PrivacyChoices.Open");
        EXPECT_EQ(game.get(card + "Current_Choice", "text"), step.shown);
        EXPECT_EQ(game.get(card + "Accept_Button", "selected"), step.saved == 1);
        EXPECT_EQ(game.get(card + "Decline_Button", "selected"), step.saved == 0);
    }
    game.press("PrivacyChoices.Close");
    EXPECT_FALSE(game.shown("/Canvas/All_Screen/Setting_Screen/Privacy_Choices_Screen"));
    EXPECT_EQ(game.prefs().getInt("PersonalisedAds", -1), 0) << "closing keeps the answer";
}

// The keyboard's way back: Escape leads from each screen to where a player expects.
struct KeyCase {
    const char* screen;  // a name from allScreens()
    const char* key;
    const char* operation;  // what the reached control calls first
};

class ScreenKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ScreenKeys, ReachTheExpectedControl) {
    const KeyCase c = GetParam();
    const auto screens = allScreens();
    const auto it = std::find_if(screens.begin(), screens.end(),
                                 [&](const Screen& s) { return std::string(s.name) == c.screen; });
    ASSERT_NE(it, screens.end());
    Game game;
    open(game, *it);
    const auto nodes = platform::ui::layoutUi(game.engine(), 1280, 720);
    // Asks which control the key would activate in this layout without pressing it, so the scene
    // stays as it was and the binding can be read from it.
    const platform::ui::ControlRef control = platform::ui::controlForKey(nodes, c.key);
    ASSERT_NE(control.button, nullptr) << c.key << " reaches nothing";
    // The first binding is read below, so an empty list has to stop the test here.
    ASSERT_FALSE(control.button->bindings.empty());
    EXPECT_EQ(control.button->bindings[0].operation, c.operation)
        << control.button->gameObject().path();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenKeys,
                         testing::Values(KeyCase{"boot-consent", "Return", "Accept"},
                                         KeyCase{"boot-consent", "Escape", "Decline"},
                                         KeyCase{"menu-privacy", "Escape", "Close"},
                                         KeyCase{"menu-claim", "Return", "Change_Screen"},
                                         KeyCase{"menu-main", "Escape", "Change_Screen"},
                                         KeyCase{"menu-main", "Return", "Select_Vehicle"},
                                         KeyCase{"menu-settings", "Escape", "Back"},
                                         KeyCase{"menu-exit", "Escape", "Back"},
                                         KeyCase{"cars-garage", "Escape", "Go_To_Home_Screen"},
                                         KeyCase{"cars-levels", "Escape",
                                                 "Back_To_Car_Selection_Screen"},
                                         KeyCase{"cars-purchase", "Return", "Close_Popup_Screen"},
                                         KeyCase{"cars-no-cash", "Escape", "Close_Popup_Screen"}));

// --- A player's first session, then a second start ----------------------------------------------

class FirstSession : public testing::TestWithParam<const char*> {};

// The game plays the same whichever answer the consent screen gets.
TEST_P(FirstSession, FromTheConsentToAWonLevelAndBackThenASecondStartSkipsTheConsent) {
    const std::string answer = GetParam();
    // Both games use this folder for their saved data. It is declared ahead of them and so
    // outlives both, which lets the second start find what the first one saved.
    DataFolder data;
    const json cars = readCatalogue("cars")["entries"];
    {
        // Lives in an inner block so that this session is completely over before the second one
        // opens the same folder.
        Game game(data.path());
        game.start("Boot");
        game.run(3.2);
        ASSERT_TRUE(game.shown("/Canvas/GDPR_Screen"));
        ASSERT_FALSE(game.shown("/Canvas/Splash_Screen"));
        // The parameter is itself the name of the operation, so the same test presses either
        // answer and then follows one path for both.
        game.press("Loading." + answer);
        game.until("Menu");

        // First visit: the welcome gift.
        ASSERT_TRUE(game.shown("/Canvas/All_Screen/Claim_Reward_Screen"));
        EXPECT_FALSE(game.shown("/Canvas/All_Screen/Menu_Screen"));
        EXPECT_EQ(game.get("/Canvas/All_Screen/Menu_Screen/Top_Bar/Coins/Amount", "text"), "1000");
        game.press("Menu.Change_Screen", "/Canvas/All_Screen/Menu_Screen");
        ASSERT_TRUE(game.shown("/Canvas/All_Screen/Menu_Screen"));
        game.press("Menu.Select_Vehicle");
        EXPECT_TRUE(game.shown("/Canvas/All_Screen/Loading_Screen"));
        game.until("Cars");

        // Buy the cheapest car for sale, topping the cash up to its price when short.
        int pick = -1;
        for (std::size_t i = 1; i < cars.size(); ++i) {
            const int price = cars[i]["info"]["carPrice"].get<int>();
            if (price > 0 &&
                (pick < 0 || price < cars[static_cast<std::size_t>(pick)]["info"]["carPrice"])) {
                pick = static_cast<int>(i);
            }
        }
        ASSERT_GT(pick, 0) << "the catalogue has no car for sale";
        const int price = cars[static_cast<std::size_t>(pick)]["info"]["carPrice"].get<int>();
        // Keeps the test free of the catalogue's prices: a cheapest car that costs more than the
        // starting cash must not fail it. The cash is raised to exactly the price, which leaves 0
        // after the purchase.
        if (game.prefs().getInt("GameCash", 0) < price) {
            game.ask({{"op", "prefs.set"}, {"key", "GameCash"}, {"int", price}});
        }
        // Read again after the possible top-up, so that the difference checked later is that of
        // the purchase alone.
        const int cash = game.prefs().getInt("GameCash", 0);
        EXPECT_TRUE(game.shown("/Canvas/Car_Selection_Screen/Car_Select_Button"))
            << "the first car is owned";
        // The garage starts on car 0 and each press moves on by one, so as many presses as the
        // index lead to the chosen car.
        for (int i = 0; i < pick; ++i) {
            game.press("Cars.Next_CarSelection");
        }
        EXPECT_TRUE(game.shown("/Canvas/Car_Selection_Screen/Car_Lock_Icon"));
        EXPECT_EQ(game.get("/Canvas/Car_Selection_Screen/Car_Buy_Button/Price/Car_Price", "text"),
                  std::to_string(price));
        game.press("Cars.Buy_Car");
        ASSERT_TRUE(game.shown("/Canvas/Purchase_Success_Screen"));
        EXPECT_EQ(game.prefs().getInt("GameCash", 0), cash - price);
        game.press("Cars.Close_Popup_Screen");
        // The lock going away shows that the garage on screen was updated after the purchase and
        // not just the saved cash.
        EXPECT_FALSE(game.shown("/Canvas/Car_Selection_Screen/Car_Lock_Icon"));
        game.press("Cars.Select_Car");
        ASSERT_TRUE(game.shown("/Canvas/Level_Selection_Screen"));
        game.press("Cars.Select_Level_Index", 0);
        game.until("Speedway");

        // Win the first level: the bought car rolls into the bay and the player selects N.
        game.press("GameManager.StartGame");
        // The driver answers an object field with the path of the object, which is then used to
        // ask for its children and position.
        const json car =
            game.ask({{"op", "field"}, {"target", "GameManager.All_Player_Cars"}})["value"];
        ASSERT_TRUE(car.is_string());
        // The road's cars stand in the same order as the garage's, so the index chosen from the
        // catalogue also picks the child here.
        const std::string carPath =
            car.get<std::string>() + "/" +
            game.get(car.get<std::string>(), "children")[pick].get<std::string>();
        EXPECT_TRUE(game.shown(carPath)) << "the car bought in the garage is the one on the road";
        const json goal = game.ask({{"op", "field"}, {"target", "GameManager.EndPoint"}})["value"];
        ASSERT_TRUE(goal.is_string());
        // Takes over the rotation of the end point as well as its position, so the car stands in
        // the bay the right way round and not merely on the spot.
        game.ask({{"op", "teleport"},
                  {"path", carPath},
                  {"position", game.get(goal.get<std::string>(), "position")},
                  {"rotation", game.get(goal.get<std::string>(), "rotation")}});
        game.ask({{"op", "gear"}, {"gear", "N"}});
        // Gives the game a second of running time to notice the parked car and save the win before
        // the progress is read.
        game.run(1.0);
        EXPECT_EQ(game.prefs().getInt("LevelCompletedByPlayer", 0), 1);
        game.press("GameManager.GoToHomeScreen");
        game.until("Menu");

        // Back in the garage, the second level is open and the third still locked.
        ASSERT_TRUE(game.shown("/Canvas/All_Screen/Menu_Screen"));
        game.press("Menu.Select_Vehicle");
        game.until("Cars");
        game.press("Cars.Select_Car");
        const std::string levels = "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/";
        // Level names count from 1 while the progress counts wins: with 1 saved, Level_02 at index
        // 1 is open and Level_03 at index 2 is not.
        EXPECT_EQ(game.get(levels + "Level_02", "interactable"), true);
        EXPECT_FALSE(game.shown(levels + "Level_02/Lock"));
        EXPECT_EQ(game.get(levels + "Level_02", "sprite"), "UiLevelOpen");
        EXPECT_EQ(game.get(levels + "Level_03", "interactable"), false);
        EXPECT_TRUE(game.shown(levels + "Level_03/Lock"));
        game.press("Cars.Back_To_Car_Selection_Screen");
        game.press("Cars.Go_To_Home_Screen");
        game.until("Menu");
        EXPECT_TRUE(game.shown("/Canvas/All_Screen/Menu_Screen"));
    }
    // A new game on the same folder stands for the second start. What it knows of the first
    // session comes from the saved data.
    Game again(data.path());
    again.start("Boot");
    again.run(3.2);
    EXPECT_FALSE(again.shown("/Canvas/GDPR_Screen")) << "consent is asked once per installation";
    again.until("Menu");
    EXPECT_TRUE(again.shown("/Canvas/All_Screen/Menu_Screen"));
    EXPECT_FALSE(again.shown("/Canvas/All_Screen/Claim_Reward_Screen"));
    // Declining is saved as 0, and the default of -1 matches neither answer, so an answer lost
    // between the two sessions fails in both cases.
    EXPECT_EQ(again.prefs().getInt("PersonalisedAds", -1), answer == "Accept" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EitherAnswer, FirstSession, testing::Values("Accept", "Decline"));

// --- A scene that cannot be loaded -----------------------------------------------------------

// A copy of the shipped content whose scene files a test may break, removed afterwards.
class ContentCopy {
  public:
    ContentCopy() {
        std::random_device random;
        // The process number and a random one together give test processes running side by side,
        // and several copies within one process, folders of their own.
        path_ = fs::temp_directory_path() /
                ("kerbside-content-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::copy(kContent, path_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        fs::remove_all(path_, ec);
    }
    // A copy would share the path, and the first of the two destroyed would remove the folder
    // under the other.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    const fs::path& path() const { return path_; }

    /// Cuts the scene's file in half, as a failed copy or a bad edit would leave it.
    void breakScene(const std::string& scene) const {
        const fs::path file = path_ / "scenes" / (scene + ".json");
        std::ifstream in(file, std::ios::binary);
        // The file is read into memory in full before it is reopened, since opening it for writing
        // empties it. The extra parentheses keep the line from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // A file of 1001 bytes keeps its first 500. The stream is a temporary, so the shortened
        // file is flushed and closed by the end of this statement, before the game can try to read
        // it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    }

  private:
    fs::path path_;
};

struct BrokenLoad {
    const char* name;
    const char* startIn;
    std::vector<std::string> broken;  // scenes whose files break once the game runs; the
                                      // first is the one the player asks for
    std::vector<json> steps;          // what the player does, ending in the scene change
    const char* backIn;               // the scene the player is brought back to
    const char* workingScreen;        // shown there
    const char* loadingScreen;        // not shown there
};

// GoogleTest uses this to print the parameter in its output; without it, the raw bytes of the
// struct would be shown.
void PrintTo(const BrokenLoad& c, std::ostream* os) {
    *os << c.name;
}

// Builds the same request as Game::press but returns it instead of sending it, so that the case
// tables can be written down before a game exists.
json pressing(const std::string& target, const json& arg = nullptr) {
    json r = {{"op", "press"}, {"target", target}};
    if (!arg.is_null()) {
        r["arg"] = arg;
    }
    return r;
}

// Every caller of the scene load: the menu, the garage's two, and the driving scene's three.
std::vector<BrokenLoad> brokenLoads() {
    // The two presses that begin a drive and pause it, shared by the driving cases. The next-level
    // case takes the first alone and then completes the level by a direct call.
    const json pause[] = {pressing("GameManager.StartGame"), pressing("GameManager.PauseGame")};
    return {
        {"MenuToGarage",
         "Menu",
         {"Cars"},
         {pressing("Menu.Select_Vehicle")},
         "Menu",
         "/Canvas/All_Screen/Menu_Screen",
         "/Canvas/All_Screen/Loading_Screen"},
        {"GarageHome",
         "Cars",
         {"Menu"},
         {pressing("Cars.Go_To_Home_Screen")},
         "Cars",
         "/Canvas/Car_Selection_Screen",
         "/Canvas/Loading_Screen"},
        {"LevelButton",
         "Cars",
         {"Speedway"},
         {pressing("Cars.Select_Car"), pressing("Cars.Select_Level_Index", 0)},
         "Cars",
         "/Canvas/Car_Selection_Screen",
         "/Canvas/Loading_Screen"},
        {"LevelButtonWithTheGarageBrokenToo",
         "Cars",
         {"Speedway", "Cars"},
         {pressing("Cars.Select_Car"), pressing("Cars.Select_Level_Index", 0)},
         "Menu",
         "/Canvas/All_Screen/Menu_Screen",
         "/Canvas/All_Screen/Loading_Screen"},
        {"DrivingHome",
         "Speedway",
         {"Menu"},
         {pause[0], pause[1], pressing("GameManager.GoToHomeScreen")},
         "Speedway",
         "/Canvas/StartScreen",
         "/Canvas/LoadingScreen"},
        {"DrivingRestart",
         "Speedway",
         {"Speedway"},
         {pause[0], pause[1], pressing("GameManager.RestartLevel")},
         "Menu",
         "/Canvas/All_Screen/Menu_Screen",
         "/Canvas/All_Screen/Loading_Screen"},
        {"DrivingNextLevel",
         "Speedway",
         {"Speedway"},
         {pause[0],
          {{"op", "call"}, {"target", "GameManager.Level_Complete"}},
          pressing("GameManager.NextLevel")},
         "Menu",
         "/Canvas/All_Screen/Menu_Screen",
         "/Canvas/All_Screen/Loading_Screen"},
    };
}

// The next scene replaces the current one before the frame after its build is drawn, so
// the frame the build ends in is the one a player sees the loading bar in.
struct BarCase {
    const char* name;
    const char* startIn;
    std::vector<json> steps;  // ending in the scene change
    const char* bar;
    const char* next;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadingBarShown : public testing::TestWithParam<BarCase> {};

TEST_P(LoadingBarShown, PartFilledOnTheLastFrameDrawnBeforeTheSceneChange) {
    const BarCase& c = GetParam();
    Game game;
    // With these saved, the boot scene goes on to its load without waiting for a consent answer.
    for (const char* key : {"FirstRun", "FirstAdsRun"}) {
        game.ask({{"op", "prefs.set"}, {"key", key}, {"int", 1}});
    }
    game.start(c.startIn);
    game.frames(2);
    for (const json& step : c.steps) {
        game.ask(step);
    }
    // True once a load is under way and has made some progress. The null test comes first because
    // there is no progress to read while nothing is loading.
    const auto built = [&game] {
        const json loading = game.ask({{"op", "state"}})["loading"];
        return !loading.is_null() && loading["progress"].get<float>() > 0.0f;
    };
    // Advances one frame at a time so as to stop on the very first frame with progress; a larger
    // step could run past the swap. The limit of 600 frames ends the wait if no load begins, and
    // the checks below then fail.
    for (int i = 0; i < 600 && !built(); ++i) {
        game.frames(1);  // the boot scene asks for its load by itself
    }
    ASSERT_EQ(game.ask({{"op", "state"}})["scene"], c.startIn) << "the frame about to be drawn";
    ASSERT_TRUE(game.shown(c.bar));
    const float fill = game.get(c.bar, "fill").get<float>();
    // The bar has to be visibly part filled: an empty one would look stuck, and a full one would
    // claim that the swap had already happened.
    EXPECT_GT(fill, 0.5f);
    EXPECT_LT(fill, 1.0f) << "one step, the swap, is still to come";
    // Exactly one more frame must bring the next scene, which proves that the frame just examined
    // was the last one drawn in the old scene.
    game.frames(1);
    EXPECT_EQ(game.ask({{"op", "state"}})["scene"], c.next);
}

// The function at the end names each case after its struct. GoogleTest needs these names to be
// unique and made of letters, digits or underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    EveryLoadingScreen, LoadingBarShown,
    testing::Values(BarCase{"Boot", "Boot", {}, "/Canvas/Loading_Screen/Track/Bar", "Menu"},
                    BarCase{"MenuToGarage",
                            "Menu",
                            {pressing("Menu.Select_Vehicle")},
                            "/Canvas/All_Screen/Loading_Screen/Track/Bar",
                            "Cars"},
                    BarCase{"GarageHome",
                            "Cars",
                            {pressing("Cars.Go_To_Home_Screen")},
                            "/Canvas/Loading_Screen/Track/Bar",
                            "Menu"},
                    BarCase{"DrivingHome",
                            "Speedway",
                            {pressing("GameManager.StartGame"), pressing("GameManager.PauseGame"),
                             pressing("GameManager.GoToHomeScreen")},
                            "/Canvas/LoadingScreen/Bar",
                            "Menu"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class BrokenSceneLoad : public testing::TestWithParam<BrokenLoad> {};

TEST_P(BrokenSceneLoad, BringsThePlayerBackToAWorkingScreenWithAMessageNamingTheFile) {
    const BrokenLoad& c = GetParam();
    // Declared before the game so that the folder is still there until the game has been
    // destroyed. Working on a copy leaves the shipped content untouched for the other tests.
    ContentCopy content;
    Game game(std::nullopt, content.path());
    for (const char* key : {"FirstRun", "FirstAdsRun", "CarBuyStatus0"}) {
        game.ask({{"op", "prefs.set"}, {"key", key}, {"int", 1}});
    }
    game.start(c.startIn);
    game.frames(2);
    // The files are broken after the start, so the first scene itself loads well. This lets a case
    // break the very scene it is running in, as the restart does.
    for (const std::string& scene : c.broken) {
        content.breakScene(scene);
    }
    for (const json& step : c.steps) {
        game.ask(step);
    }
    // Time for the load to fail and for the game to return to a working scene, yet short enough
    // for the message to be still up.
    game.run(2.0);

    const json state = game.ask({{"op", "state"}});
    EXPECT_EQ(state["scene"], c.backIn);
    EXPECT_TRUE(state["loading"].is_null());
    ASSERT_TRUE(state["message"].is_string()) << "no message for the player: " << state.dump();
    const std::string message = state["message"];
    // A search backwards from position 0 can match at the start alone, so this asks whether the
    // message begins with the text. The first broken scene is the one the player asked for: with
    // Speedway and Cars broken, it has to open with Speedway.
    EXPECT_EQ(message.rfind("Could not load " + c.broken.front(), 0), 0u) << message;
    for (const std::string& scene : c.broken) {
        EXPECT_NE(message.find("scenes/" + scene + ".json"), std::string::npos)
            << "the message names every broken file: " << message;
    }
    EXPECT_TRUE(game.shown(c.workingScreen));
    EXPECT_FALSE(game.shown(c.loadingScreen));
    const json controls = game.ask({{"op", "controls"}})["controls"];
    // Looks for at least one control that is active, responds, and lies under the expected screen,
    // judged by the beginning of its path. A screen that is visible but cannot be left would fail
    // here.
    EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [&](const json& control) {
        return control["active"] == true && control["interactable"] == true &&
               control["path"].get<std::string>().rfind(c.workingScreen, 0) == 0;
    })) << "the screen the player is back on has a control to press";

    // Runs the full display time again on top of the two seconds already spent, so the message is
    // past its end whenever in those two seconds it appeared.
    game.run(static_cast<double>(kLoadProblemSeconds));
    EXPECT_TRUE(game.ask({{"op", "state"}})["message"].is_null())
        << "the message goes once the player has had time to read it";
}

INSTANTIATE_TEST_SUITE_P(EveryCaller, BrokenSceneLoad, testing::ValuesIn(brokenLoads()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BrokenSceneLoad, FromTheBootSceneKeepsTheMessageUpAndTriesNoMore) {
    // The boot scene only leads on to the menu: with the menu broken there is nowhere to go.
    ContentCopy content;
    // Broken before the game starts, which does no harm to the boot scene as it has a file of its
    // own.
    content.breakScene("Menu");
    Game game(std::nullopt, content.path());
    game.ask({{"op", "prefs.set"}, {"key", "FirstAdsRun"}, {"int", 1}});
    game.start("Boot");
    // Clears the calls recorded so far, so that the count at the end covers the long run alone.
    game.ask({{"op", "calls"}});
    // Much longer than a single load needs, so a repeated attempt would show up in the count. The
    // message must also outlast this run, unlike in the cases where the player is back on a
    // working screen.
    game.run(30.0);

    const json state = game.ask({{"op", "state"}});
    EXPECT_EQ(state["scene"], "Boot");
    EXPECT_TRUE(state["loading"].is_null());
    ASSERT_TRUE(state["message"].is_string()) << state.dump();
    EXPECT_NE(state["message"].get<std::string>().find("scenes/Menu.json"), std::string::npos)
        << state["message"];
    const json calls = game.ask({{"op", "calls"}})["calls"];
    // Counts the requests to load a scene. One is the boot scene's own attempt at the menu; a
    // second would mean a retry or a return to the boot scene.
    const auto loads = std::count_if(calls.begin(), calls.end(),
                                     [](const json& call) { return call["service"] == "scene"; });
    EXPECT_EQ(loads, 1) << "the boot scene is not gone back to, to fail the same way again";
}

}  // namespace
