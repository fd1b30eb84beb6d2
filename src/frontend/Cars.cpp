/*
 * Runs the car and level selection screens from the saved prefs. The prefs hold the chosen car,
 * the cash, the bought flags, the level progress and the chosen level set; a button handler writes
 * its choice there, reads it back through a range check where one applies, and refreshes what
 * shows it. Car changes also glide the camera and refill the rating bars, while set changes switch
 * the level tiles and move the focus. Leaving for another scene shows the loading screen first and
 * then starts the load as a task.
 */
#include "frontend/Cars.h"

#include <algorithm>

#include "data/CatalogueHolders.h"
#include "data/ColourPalette.h"
#include "data/GameData.h"
#include "data/GameKeys.h"
#include "data/SavedLanguage.h"
#include "data/SceneLoading.h"
#include "data/UserLevels.h"
#include "frontend/CameraMove.h"
#include "frontend/TileGrid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/core/UiFocus.h"
#include "services/AudioController.h"

namespace {
// Accepts null, so a scene may leave a screen, button or icon unset and the handlers still run.
void setActive(platform::GameObject* o, bool active) {
    if (o != nullptr) {
        o->setActive(active);
    }
}
void fillBar(platform::Image* bar, float rating) {
    if (bar != nullptr) {
        // Ratings are out of 10: 7 fills 0.7 of the bar, and 12 is held at a full bar.
        bar->setFill(std::clamp(rating / 10.0f, 0.0f, 1.0f));
    }
}
// Null when there is no catalogue or it is empty, so callers must check. An index past the
// catalogue's end gives the first entry instead, because the index is checked against the scene's
// cars and that count may differ.
const CarInfo::Car_Info* carEntry(int index) {
    if (Cars_Information::instance == nullptr || Cars_Information::instance->allCarsInfo.empty()) {
        return nullptr;
    }
    const auto& all = Cars_Information::instance->allCarsInfo;
    return &all[index >= 0 && index < static_cast<int>(all.size()) ? static_cast<std::size_t>(index)
                                                                   : 0];
}
}  // namespace

int Cars::carCount() const {
    return All_Cars != nullptr ? All_Cars->childCount() : 0;
}

int Cars::savedCarIndex() const {
    const int saved = engine().prefs().getInt(GameKeys::LastCarSelectedIndex, 0);
    // A saved index that no longer fits falls back to the first car: 7 saved with 5 cars gives 0.
    // With no cars it is 0 too, so the result is not proof that a car exists.
    return saved >= 0 && saved < carCount() ? saved : 0;
}

void Cars::glideToCar(int index) {
    auto* mover = Camera != nullptr ? Camera->getComponent<CameraMove>() : nullptr;
    if (mover != nullptr && All_Camera_Positions != nullptr) {
        // Cars and camera positions are paired by child index alone, so the two parents must keep
        // their children in the same order.
        mover->MoveCameraToNextPosition(All_Camera_Positions->child(index));
    }
}

void Cars::awake() {
    applySavedColourPalette(engine().prefs());
    applySavedLanguage(engine());
    LastCarSelectedIndex = savedCarIndex();
    glideToCar(LastCarSelectedIndex);
}

void Cars::start() {
    engine().setTimeScale(1.0f);
    Car_Status_Update();
    LevelStatusUpdate();
    LevelSetStatusUpdate();
}

void Cars::update() {
    if (GameCash != nullptr) {
        // Read from the prefs every frame, so a purchase shows here without Buy_Car touching the
        // text.
        GameCash->text = std::to_string(engine().prefs().getInt(GameKeys::GameCash, 10000));
    }
}

// Shows the saved car and copies its ratings into the prefs. It takes the car from the prefs, not
// from a parameter, so a new index or bought flag must be stored before the call.
void Cars::Car_Status_Update() {
    platform::Prefs& prefs = engine().prefs();
    const int i = savedCarIndex();
    const CarInfo::Car_Info* r = carEntry(i);
    if (r == nullptr) {
        return;
    }
    prefs.setFloat(GameKeys::CarSpeed, static_cast<float>(r->carSpeed));
    prefs.setFloat(GameKeys::CarBrake, static_cast<float>(r->carBrake));
    prefs.setFloat(GameKeys::CarMaxSpeed, static_cast<float>(r->carMaxSpeed));
    prefs.setFloat(GameKeys::CarFuelCapacity, static_cast<float>(r->carFuelCapacity));
    fillBar(_speed, prefs.getFloat(GameKeys::CarSpeed, 1.0f));
    fillBar(_brake, prefs.getFloat(GameKeys::CarBrake, 1.0f));
    fillBar(_maxSpeed, prefs.getFloat(GameKeys::CarMaxSpeed, 1.0f));
    fillBar(_fuelCapacity, prefs.getFloat(GameKeys::CarFuelCapacity, 1.0f));
    const bool bought = prefs.getInt(GameKeys::CarBuyStatusKey(i), 0) != 0;
    setActive(Car_Buy_Button, !bought);
    setActive(Car_Select_Button, bought);
    setActive(Car_Lock_Icon, !bought);
    if (Car_Price != nullptr) {
        Car_Price->text = std::to_string(r->carPrice);
    }
    // When the name list is shorter than the list of cars, the text keeps the name it had.
    if (Car_Name != nullptr && i >= 0 && i < static_cast<int>(carNames.size())) {
        Car_Name->text = carNames[static_cast<std::size_t>(i)];
    }
}

void Cars::Next_CarSelection() {
    playButtonClick();
    const int n = carCount();
    const int cur = savedCarIndex();
    // Wraps at the end: with 5 cars, 3 goes to 4 and 4 goes to 0. With no cars, n - 1 is -1 and
    // the result stays 0.
    engine().prefs().setInt(GameKeys::LastCarSelectedIndex, cur < n - 1 ? cur + 1 : 0);
    LastCarSelectedIndex = savedCarIndex();
    glideToCar(LastCarSelectedIndex);
    Car_Status_Update();
}

void Cars::Previous_CarSelection() {
    playButtonClick();
    const int n = carCount();
    const int cur = savedCarIndex();
    // Wraps at the start: with 5 cars, 0 goes to 4. The max keeps an empty list at 0 instead of
    // storing -1.
    engine().prefs().setInt(GameKeys::LastCarSelectedIndex,
                            cur <= 0 ? std::max(n - 1, 0) : cur - 1);
    LastCarSelectedIndex = savedCarIndex();
    glideToCar(LastCarSelectedIndex);
    Car_Status_Update();
}

void Cars::Buy_Car() {
    playButtonClick();
    platform::Prefs& prefs = engine().prefs();
    const int i = savedCarIndex();
    const CarInfo::Car_Info* r = carEntry(i);
    if (r == nullptr) {
        return;
    }
    const int cash = prefs.getInt(GameKeys::GameCash, 1000);
    // Cash equal to the price is enough and leaves 0.
    if (cash < r->carPrice) {
        setActive(Purchase_Fail_Screen, true);
        return;
    }
    prefs.setInt(GameKeys::CarBuyStatusKey(i), 1);
    setActive(Purchase_Success_Screen, true);
    prefs.setInt(GameKeys::GameCash, prefs.getInt(GameKeys::GameCash, 1000) - r->carPrice);
    // Comes after the bought flag is stored, since that flag decides whether Buy and the lock or
    // Select is shown.
    Car_Status_Update();
}

void Cars::Close_Popup_Screen() {
    setActive(Purchase_Success_Screen, false);
    setActive(Purchase_Fail_Screen, false);
}

// Only swaps the screens: the car was already saved when the player stepped to it.
void Cars::Select_Car() {
    playButtonClick();
    setActive(Car_Selection_Screen, false);
    setActive(Level_Selection_Screen, true);
}

void Cars::Back_To_Car_Selection_Screen() {
    playButtonClick();
    setActive(Level_Selection_Screen, false);
    setActive(Car_Selection_Screen, true);
}

void Cars::Go_To_Home_Screen() {
    playButtonClick();
    setActive(Car_Selection_Screen, false);
    setActive(Loading_Screen, true);
    startTask(LoadAsynchronously("Menu"));
}

platform::Task Cars::LoadAsynchronously(std::string sceneName) {
    return loadSceneInBackground(engine(), std::move(sceneName));
}

// Opens or locks the level tiles by child index. With progress 3, tiles 0 to 3 are open; the
// player's own levels are open whatever the progress. focusFirstOpenLevelOfSet() relies on the
// interactable flags set here, which is why start() calls this.
void Cars::LevelStatusUpdate() {
    if (All_Game_Levels == nullptr) {
        return;
    }
    for (int i = 0; i < All_Game_Levels->childCount(); ++i) {
        platform::GameObject* button = All_Game_Levels->child(i);
        // A member used as scratch: after the loop it refers to the last tile's lock, or is null
        // if that tile has none.
        lockImage = button->findChild("Lock");
        // "i < progress + 1", written so the largest stored progress cannot overflow.
        const bool open = i <= engine().prefs().getInt(GameKeys::LevelCompletedByPlayer, 0) ||
                          UserLevels::isUserLevel(i);
        auto* b = button->getComponent<platform::Button>();
        auto* image = button->getComponent<platform::Image>();
        if (b != nullptr) {
            b->interactable = open;
        }
        if (open) {
            if (image != nullptr) {
                image->sprite = levelSprite;
            }
            setActive(lockImage, false);
        } else {
            setActive(lockImage, true);
        }
    }
}

void Cars::Next_Level_Selection() {
    playButtonClick();
    const int s = AllLevelSet::instance != nullptr
                      ? static_cast<int>(AllLevelSet::instance->allSetInfo.size())
                      : 0;
    const int cur = engine().prefs().getInt(GameKeys::LastLevelSetSelectedIndex, 0);
    // With 3 sets, 1 goes to 2 and 2 goes to 0. A stored index outside the list, such as 7 or -2,
    // also restarts at 0.
    engine().prefs().setInt(GameKeys::LastLevelSetSelectedIndex,
                            cur < s - 1 && cur >= 0 ? cur + 1 : 0);
    LevelSetStatusUpdate();
    focusFirstOpenLevelOfSet();
}

void Cars::Previous_Level_Selection() {
    playButtonClick();
    const int s = AllLevelSet::instance != nullptr
                      ? static_cast<int>(AllLevelSet::instance->allSetInfo.size())
                      : 0;
    const int cur = engine().prefs().getInt(GameKeys::LastLevelSetSelectedIndex, 0);
    // With 3 sets, 0 goes to 2, and so does a stored 7 that is past the end. Without sets the
    // result is 0.
    engine().prefs().setInt(GameKeys::LastLevelSetSelectedIndex,
                            cur <= 0 || cur >= s ? std::max(s - 1, 0) : cur - 1);
    LevelSetStatusUpdate();
    focusFirstOpenLevelOfSet();
}

void Cars::LevelSetStatusUpdate() {
    LastLevelSetSelectedIndex = engine().prefs().getInt(GameKeys::LastLevelSetSelectedIndex, 0);
    if (AllLevelSet::instance == nullptr) {
        return;
    }
    const auto& sets = AllLevelSet::instance->allSetInfo;
    // Only the set on display is corrected to 0 when the stored index is out of range; the pref
    // and LastLevelSetSelectedIndex keep the stored value.
    const int shown =
        LastLevelSetSelectedIndex >= 0 && LastLevelSetSelectedIndex < static_cast<int>(sets.size())
            ? LastLevelSetSelectedIndex
            : 0;
    for (int j = 0; j < static_cast<int>(sets.size()); ++j) {
        const SetInfo::Set_Info& set = sets[static_cast<std::size_t>(j)];
        const bool on = j == shown;
        setActive(set.obj_01, on);
        setActive(set.obj_02, on);
        setActive(set.obj_03, on);
    }
    shownSet_ = shown;
    showLevelsOfSet(shown);
}

// Moves the focus to a tile the player can press. It must run after LevelSetStatusUpdate(),
// because it searches the tiles that call left active. If none of them is open, the focus stays
// where it was.
void Cars::focusFirstOpenLevelOfSet() {
    if (All_Game_Levels == nullptr || GameData::instance == nullptr) {
        return;
    }
    platform::ui::UiFocus& focus = engine().uiFocus();
    // A player stepping through the sets with a focused arrow goes on doing so.
    for (const platform::Button* b : engine().findObjectsOfType<platform::Button>()) {
        if (b->gameObject().id() != focus.focusedId()) {
            continue;
        }
        for (const platform::Binding& binding : b->bindings) {
            if (binding.operation == "Next_Level_Selection" ||
                binding.operation == "Previous_Level_Selection") {
                return;
            }
        }
    }
    for (const int i : shownLevels()) {
        platform::GameObject* tile = All_Game_Levels->child(i);
        const auto* button = tile->getComponent<platform::Button>();
        if (button != nullptr && button->interactable) {
            focus.focus(tile->id());
            return;
        }
    }
}

// Takes an index into GameData's sets, while the caller checked it against AllLevelSet's list, so
// it is checked again here.
void Cars::showLevelsOfSet(int shown) {
    if (All_Game_Levels == nullptr || GameData::instance == nullptr) {
        return;
    }
    const std::vector<LevelSet> sets = GameData::instance->levelSets();
    if (shown < 0 || shown >= static_cast<int>(sets.size())) {
        return;  // no sets named: every level shows, as the scene placed them
    }
    const LevelSet& set = sets[static_cast<std::size_t>(shown)];
    for (int i = 0; i < All_Game_Levels->childCount(); ++i) {
        // The range excludes its end: first 10 and count 5 show tiles 10 to 14.
        All_Game_Levels->child(i)->setActive(i >= set.first && i < set.first + set.count);
    }
    if (auto* grid = All_Game_Levels->getComponent<TileGrid>()) {
        grid->Arrange();
    }
}

std::string Cars::shownSetTitle() const {
    if (GameData::instance == nullptr) {
        return "";
    }
    const std::vector<LevelSet> sets = GameData::instance->levelSets();
    return shownSet_ >= 0 && shownSet_ < static_cast<int>(sets.size())
               ? sets[static_cast<std::size_t>(shownSet_)].title
               : "";
}

std::vector<int> Cars::shownLevels() const {
    std::vector<int> shown;
    for (int i = 0; All_Game_Levels != nullptr && i < All_Game_Levels->childCount(); ++i) {
        // Tests the tile's own flag, not its parents', so the list is right even while the level
        // screen is hidden.
        if (All_Game_Levels->child(i)->activeSelf()) {
            shown.push_back(i);
        }
    }
    return shown;
}

void Cars::Select_Level_Index(int index) {
    playButtonClick();
    // The level is handed over through the prefs, so it is stored before the load starts.
    engine().prefs().setInt(GameKeys::LastLevelSelectedIndex, index);
    setActive(Level_Selection_Screen, false);
    setActive(Loading_Screen, true);
    startTask(LoadAsynchronously("Speedway"));
}
