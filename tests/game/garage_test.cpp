// The "Cars" scene: the garage with its glide, stats, lock and purchase, and the level
// selection with its sets and locks.
#include <gtest/gtest.h>

#include "FieldRead.h"
#include "GameFixture.h"
#include "data/CatalogueHolders.h"
#include "data/GameKeys.h"
#include "frontend/CameraMove.h"
#include "frontend/Cars.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

using platform::GameObject;

// Scene contents that build reads on each load, so a test changes them before calling startGarage.
// The indices used throughout the tests refer to these three cars, six levels and three sets.
struct GarageOptions {
    // Per car, in order: speed, brake, top speed, fuel capacity and price. The numbers sit on
    // edges: 12 goes past a full bar of 10, 0 leaves a bar empty, and car 0 costs nothing.
    std::vector<CarInfo::Car_Info> cars = {
        {2, 3, 4, 5, 0}, {5, 5, 5, 5, 1000}, {10, 12, 0, 7, 2500}};
    int levels = 6;
    int sets = 3;
};

// Builds a small "Cars" scene in code and keeps pointers into it for the tests. The pointers are
// assigned in build, so they mean nothing before startGarage and are replaced each time it runs
// again.
class Garage : public testing_support::GameFixture {
  protected:
    GarageOptions options;
    Cars* cars = nullptr;
    GameObject* camera = nullptr;
    GameObject* positions = nullptr;
    GameObject* levelButtons = nullptr;
    std::vector<SetInfo::Set_Info> sets;
    const platform::Sprite* openPicture = nullptr;

    // May be called several times in one test. Saved prefs carry over from one call to the next,
    // so a test sets them first and then reopens the garage to see how they are read. It returns
    // void because ASSERT_TRUE needs that.
    void startGarage() {
        // The lambda captures the fixture, not a copy of options, so a change made after
        // registration still reaches the next load.
        engine().scenes().addBuilder("Cars", [this](platform::Engine& e) { build(e); });
        engine().scenes().addBuilder("Menu",
                                     [](platform::Engine& e) { e.createObject("MenuRoot"); });
        engine().scenes().addBuilder("Speedway",
                                     [](platform::Engine& e) { e.createObject("Track"); });
        ASSERT_TRUE(engine().loadSceneNow("Cars"));
        frames(1);
    }
    void build(platform::Engine& e) {
        addServices();
        openPicture = &e.assets().add<platform::Sprite>("LevelOpen");
        e.createObject("Catalogue").addComponent<Cars_Information>([&](Cars_Information& c) {
            c.allCarsInfo = options.cars;
        });
        GameObject& models = e.createObject("All_Cars");
        positions = &e.createObject("All_Camera_Positions");
        // Spot i belongs to car i and stands at x = 10 * i, so car 2 is at x = 20. No two spots
        // coincide, which lets a camera position identify one car.
        for (std::size_t i = 0; i < options.cars.size(); ++i) {
            e.createObject("Model" + std::to_string(i), &models);
            e.createObject("Spot" + std::to_string(i), positions)
                .setPosition({10.0f * static_cast<float>(i), 5, -8});
        }
        camera = &e.createObject("Camera");
        // Starts 50 units left of car 0's spot, so a camera that never moved cannot pass the
        // arrival checks.
        camera->setPosition({-50, 5, -8});
        camera->addComponent<CameraMove>();
        GameObject& canvas = e.createObject("Canvas");
        auto image = [&](const char* n) -> platform::Image& {
            return e.createObject(n, &canvas).addComponent<platform::Image>();
        };
        auto& speed = image("Speed");
        auto& brake = image("Brake");
        auto& top = image("Top");
        auto& fuel = image("Fuel");
        auto& price = e.createObject("Price", &canvas).addComponent<platform::Text>();
        auto& cash = e.createObject("Cash", &canvas).addComponent<platform::Text>();
        GameObject& garage = e.createObject("Car_Selection_Screen", &canvas);
        GameObject& selection = e.createObject("Level_Selection_Screen", &canvas);
        // This screen, the loading screen and both popups start hidden, so finding one shown later
        // proves that a call on Cars opened it.
        selection.setActive(false);
        GameObject& loadingScreen = e.createObject("Loading_Screen", &canvas);
        loadingScreen.setActive(false);
        GameObject& success = e.createObject("Success", &canvas);
        GameObject& fail = e.createObject("Fail", &canvas);
        success.setActive(false);
        fail.setActive(false);
        levelButtons = &e.createObject("All_Game_Levels", &selection);
        // Button i stands for level i. The child must be called "Lock", since the lock test finds
        // it by that name, and the image gets no sprite here, so a locked level can be told by its
        // null sprite.
        for (int i = 0; i < options.levels; ++i) {
            GameObject& b = e.createObject("Level" + std::to_string(i), levelButtons);
            b.addComponent<platform::Button>();
            b.addComponent<platform::Image>();
            e.createObject("Lock", &b);
        }
        // The scene can be built twice in one test. Without this, the second build would append to
        // the old entries and shownSet would look at objects from the earlier load.
        sets.clear();
        GameObject& setParent = e.createObject("Sets", &selection);
        for (int j = 0; j < options.sets; ++j) {
            SetInfo::Set_Info s;
            s.obj_01 = &e.createObject("Set" + std::to_string(j) + "a", &setParent);
            s.obj_02 = &e.createObject("Set" + std::to_string(j) + "b", &setParent);
            s.obj_03 = &e.createObject("Set" + std::to_string(j) + "c", &setParent);
            sets.push_back(s);
        }
        e.createObject("SetCatalogue").addComponent<AllLevelSet>([&](AllLevelSet& a) {
            a.allSetInfo = sets;
        });
        // Comes last because its fields point at the objects made above.
        cars = &e.createObject("Cars").addComponent<Cars>([&](Cars& c) {
            c.Camera = camera;
            c.All_Camera_Positions = positions;
            c.All_Cars = &models;
            c._speed = &speed;
            c._brake = &brake;
            c._maxSpeed = &top;
            c._fuelCapacity = &fuel;
            c.Car_Select_Button = &e.createObject("Select", &garage);
            c.Car_Buy_Button = &e.createObject("Buy", &garage);
            c.Car_Price = &price;
            c.Car_Lock_Icon = &e.createObject("LockIcon", &garage);
            c.Car_Selection_Screen = &garage;
            c.Level_Selection_Screen = &selection;
            c.Loading_Screen = &loadingScreen;
            c.Purchase_Success_Screen = &success;
            c.Purchase_Fail_Screen = &fail;
            c.All_Game_Levels = levelButtons;
            c.GameCash = &cash;
            c.levelSprite = openPicture;
        });
    }
    platform::Prefs& prefs() { return runtime().prefs(); }
    // The default of -1 keeps "nothing saved" apart from car 0.
    int shownCar() { return prefs().getInt(GameKeys::LastCarSelectedIndex, -1); }
    // Judges by what the player sees, the select button, and not by the saved flag, so tests can
    // check the two separately.
    bool bought() { return cars->Car_Select_Button->activeSelf(); }
    // Gives the index of the visible set, or -1 if none is. On the way it checks that the three
    // objects of each set are switched together and that no second set is on.
    int shownSet() {
        int shown = -1;
        for (std::size_t j = 0; j < sets.size(); ++j) {
            const bool on = sets[j].obj_01->activeSelf();
            EXPECT_EQ(on, sets[j].obj_02->activeSelf());
            EXPECT_EQ(on, sets[j].obj_03->activeSelf());
            if (on) {
                EXPECT_EQ(shown, -1) << "one set at a time";
                shown = static_cast<int>(j);
            }
        }
        return shown;
    }
};

// Car 0 needs its bought flag set here although its price is 0, as the flag is what the select
// button goes by.
TEST_F(Garage, FirstVisitGlidesToCarZeroAndSavesItsRatings) {
    prefs().setInt("CarBuyStatus0", 1);
    startGarage();
    run(1.1f);
    // An exact comparison: the glide has to end on the spot itself within 1.1 seconds, not merely
    // near it.
    EXPECT_EQ(camera->position(), positions->child(0)->position());
    EXPECT_FLOAT_EQ(prefs().getFloat(GameKeys::CarSpeed, 0), 2.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat(GameKeys::CarFuelCapacity, 0), 5.0f);
    // A rating of 2 on a bar of 10 gives 0.2, while the saved pref keeps the raw 2.
    EXPECT_FLOAT_EQ(cars->_speed->fill(), 0.2f);
    EXPECT_TRUE(bought());
    EXPECT_FALSE(cars->Car_Buy_Button->activeSelf());
    EXPECT_FALSE(cars->Car_Lock_Icon->activeSelf());
    EXPECT_EQ(cars->Car_Price->text, "0");
}

// With no saved index the garage opens on car 0, so the steps run 0, back to 2, on to 0, then 1.
// Each step must save the index at once, with no frame in between.
TEST_F(Garage, StepsWrapAndSaveEveryShownCar) {
    startGarage();
    cars->Previous_CarSelection();
    EXPECT_EQ(shownCar(), 2);
    // The pref holds the full 12, though the bar below stops at 1.0 instead of 1.2.
    EXPECT_FLOAT_EQ(prefs().getFloat(GameKeys::CarBrake, 0), 12.0f);
    EXPECT_FLOAT_EQ(cars->_brake->fill(), 1.0f) << "12 fills the bar";
    EXPECT_FLOAT_EQ(cars->_maxSpeed->fill(), 0.0f);
    EXPECT_FALSE(bought());
    EXPECT_TRUE(cars->Car_Lock_Icon->activeSelf());
    EXPECT_EQ(cars->Car_Price->text, "2500");
    cars->Next_CarSelection();
    EXPECT_EQ(shownCar(), 0);
    cars->Next_CarSelection();
    EXPECT_EQ(shownCar(), 1);
    EXPECT_FLOAT_EQ(cars->_speed->fill(), 0.5f);
    // The component's own index must agree with the saved one after stepping.
    EXPECT_EQ(test_support::readField<int>(engine(), *cars, "LastCarSelectedIndex"), 1);
}

// With one car both directions wrap onto car 0, the smallest case for the index arithmetic.
TEST_F(Garage, SingleCarKeepsCarZero) {
    options.cars = {{1, 1, 1, 1, 0}};
    startGarage();
    cars->Next_CarSelection();
    EXPECT_EQ(shownCar(), 0);
    cars->Previous_CarSelection();
    EXPECT_EQ(shownCar(), 0);
}

TEST_F(Garage, PurchaseAtAboveAndBelowThePrice) {
    struct Case {
        int cash;
        bool buys;
        int cashAfter;
    };
    // Car 1 costs 1000: exactly 1000 buys it and leaves 0, 1500 leaves 500, and 999 fails with the
    // cash untouched.
    for (const Case c : {Case{1000, true, 0}, Case{1500, true, 500}, Case{999, false, 999}}) {
        // A row that buys leaves the flag at 1, so it is cleared before the next row.
        prefs().setInt("CarBuyStatus1", 0);
        prefs().setInt(GameKeys::GameCash, c.cash);
        // Saved before the scene opens, so the garage starts on car 1 and Buy_Car applies to it
        // without any stepping.
        prefs().setInt(GameKeys::LastCarSelectedIndex, 1);
        startGarage();
        cars->Buy_Car();
        EXPECT_EQ(prefs().getInt("CarBuyStatus1", 0), c.buys ? 1 : 0) << c.cash;
        EXPECT_EQ(prefs().getInt(GameKeys::GameCash, 0), c.cashAfter) << c.cash;
        EXPECT_EQ(cars->Purchase_Success_Screen->activeSelf(), c.buys);
        EXPECT_EQ(cars->Purchase_Fail_Screen->activeSelf(), !c.buys);
        EXPECT_EQ(bought(), c.buys);
        // The buttons and popups change within the call itself; the cash text is given one frame
        // to catch up.
        frames(1);
        EXPECT_EQ(cars->GameCash->text, std::to_string(c.cashAfter))
            << "the display follows within a frame";
        // One call has to close whichever of the two popups is open.
        cars->Close_Popup_Screen();
        EXPECT_FALSE(cars->Purchase_Success_Screen->activeSelf() ||
                     cars->Purchase_Fail_Screen->activeSelf());
    }
}

TEST_F(Garage, AnyNonZeroFlagCountsAsBoughtAndAStaleIndexShowsCarZero) {
    prefs().setInt("CarBuyStatus2", 7);
    prefs().setInt(GameKeys::LastCarSelectedIndex, 2);
    startGarage();
    EXPECT_TRUE(bought());
    // Only cars 0 to 2 exist, so 40 is out of range and car 0 is shown. The following step must
    // then reach car 1, which shows that counting resumes from 0 and not from 40.
    prefs().setInt(GameKeys::LastCarSelectedIndex, 40);
    startGarage();
    EXPECT_EQ(cars->Car_Price->text, "0") << "car 0's data";
    cars->Next_CarSelection();
    EXPECT_EQ(shownCar(), 1);
}

TEST_F(Garage, OverlappingGlidesEndAtTheNewestTarget) {
    startGarage();
    run(0.5f);
    cars->Next_CarSelection();
    run(0.3f);
    cars->Next_CarSelection();
    run(2.0f);
    EXPECT_EQ(camera->position(), positions->child(2)->position());
}

TEST_F(Garage, LevelLocksFollowTheSavedProgress) {
    struct Case {
        int progress;  // -1: none saved
        int open;
    };
    // A saved progress of p opens levels 0 to p, so 2 opens three, and 50 is capped at all six.
    // The row without saved progress has to stay first, because later rows leave their value in
    // the prefs.
    for (const Case c : {Case{-1, 1}, Case{2, 3}, Case{5, 6}, Case{50, 6}}) {
        if (c.progress >= 0) {
            prefs().setInt(GameKeys::LevelCompletedByPlayer, c.progress);
        }
        startGarage();
        for (int i = 0; i < options.levels; ++i) {
            GameObject* b = levelButtons->child(i);
            const bool open = i < c.open;
            EXPECT_EQ(b->getComponent<platform::Button>()->interactable, open)
                << c.progress << "/" << i;
            EXPECT_EQ(b->findChild("Lock")->activeSelf(), !open);
            EXPECT_EQ(b->getComponent<platform::Image>()->sprite, open ? openPicture : nullptr);
        }
        // After the pass over the levels this field is left on the last level's lock, even when
        // that level is open.
        EXPECT_EQ(test_support::readField<GameObject*>(engine(), *cars, "lockImage"),
                  levelButtons->child(options.levels - 1)->findChild("Lock"));
    }
}

TEST_F(Garage, LevelSetsWrapAndTheSavedSetShowsOnOpening) {
    prefs().setInt(GameKeys::LastLevelSetSelectedIndex, 1);
    startGarage();
    EXPECT_EQ(shownSet(), 1) << "the saved set is applied when the scene opens";
    cars->Next_Level_Selection();
    EXPECT_EQ(shownSet(), 2);
    cars->Next_Level_Selection();
    EXPECT_EQ(shownSet(), 0);
    cars->Previous_Level_Selection();
    EXPECT_EQ(shownSet(), 2);
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSetSelectedIndex, -1), 2);

    // The saved index is still 2 from the steps above while only one set now exists. Stepping
    // either way from there must land on set 0.
    options.sets = 1;
    startGarage();
    cars->Next_Level_Selection();
    EXPECT_EQ(shownSet(), 0);
    cars->Previous_Level_Selection();
    EXPECT_EQ(shownSet(), 0);
}

TEST_F(Garage, ScreensMoveBetweenGarageSelectionAndTheNextScene) {
    startGarage();
    cars->Select_Car();
    EXPECT_FALSE(cars->Car_Selection_Screen->activeSelf());
    EXPECT_TRUE(cars->Level_Selection_Screen->activeSelf());
    cars->Back_To_Car_Selection_Screen();
    EXPECT_TRUE(cars->Car_Selection_Screen->activeSelf());
    cars->Select_Car();
    // The index is saved exactly as passed in. The loading screen is checked before any frame
    // runs, since the scene change then replaces these objects.
    cars->Select_Level_Index(4);
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), 4);
    EXPECT_FALSE(cars->Level_Selection_Screen->activeSelf());
    EXPECT_TRUE(cars->Loading_Screen->activeSelf());
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "Speedway");

    // The active scene is now "Speedway", so the garage is built afresh and cars points to the new
    // component before the way home is tried.
    startGarage();
    cars->Go_To_Home_Screen();
    EXPECT_TRUE(cars->Loading_Screen->activeSelf());
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "Menu");
}

}  // namespace
