// GameManager: creation, the first frame, screens, control modes, start, pause, engine.
#include "driving/GameManager.h"

#include <cstdio>

#include "data/ColourPalette.h"
#include "data/ControlModeIndex.h"
#include "data/GameData.h"
#include "data/GameKeys.h"
#include "data/SavedLanguage.h"
#include "data/SceneLoading.h"
#include "driving/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace {
// Child `index` of parent, or child 0 when the saved index is outside the list.
platform::GameObject* childOrFirst(const platform::GameObject* parent, int index) {
    if (parent == nullptr || parent->childCount() == 0) {
        return nullptr;
    }
    // Relies on child giving null for an index outside the list.
    platform::GameObject* chosen = parent->child(index);
    return chosen != nullptr ? chosen : parent->child(0);
}

void showInterstitial() {
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ShowInterstitial();
    }
}
}  // namespace

platform::VehicleController* GameManager::car() const {
    return _VehicleRegistry != nullptr ? _VehicleRegistry->activePlayerVehicle() : nullptr;
}

void GameManager::awake() {
    platform::Prefs& prefs = engine().prefs();
    applySavedColourPalette(prefs);
    applySavedLanguage(engine());
    LastCarSelectionIndex = prefs.getInt(GameKeys::LastCarSelectedIndex, 0);
    LastLevelSelectedIndex = savedLevelIndex();
    if (All_Player_Cars != nullptr) {
        // Cars are compared with the chosen object, not with the index, so the fallback works: a
        // saved 9 among 4 cars shows car 0, though LastCarSelectionIndex stays 9.
        const platform::GameObject* chosen = childOrFirst(All_Player_Cars, LastCarSelectionIndex);
        for (int i = 0; i < All_Player_Cars->childCount(); ++i) {
            platform::GameObject* c = All_Player_Cars->child(i);
            c->setActive(c == chosen);
        }
    }
    playerLife = 1.0f;
}

void GameManager::start() {
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->HideBanner();
    }
    levelIndex = savedLevelIndex();
    _levelCompleted = false;
    _levelFailed = false;
    outcomeSounded_ = false;
    // The scene waits behind the start screen until StartGame sets the scale back to 1.
    engine().setTimeScale(0.0f);
    _pauseButtonClicked = false;
    ChangeScreen("StartScreen");

    platform::GameObject* level = childOrFirst(All_Game_Levels, levelIndex);
    // All layouts go off first, the chosen one included, and only then does that one come on.
    if (All_Game_Levels != nullptr) {
        for (int i = 0; i < All_Game_Levels->childCount(); ++i) {
            All_Game_Levels->child(i)->setActive(false);
        }
    }
    if (level != nullptr) {
        level->setActive(true);
    }
    // The goal follows the marker of the level named by the creation-time copy of the key.
    const platform::GameObject* layout = childOrFirst(All_Game_Levels, LastLevelSelectedIndex);
    const platform::GameObject* marker =
        layout != nullptr ? layout->findChild("EndPoint") : nullptr;
    // Without a marker, EndPoint keeps the place it already has.
    if (marker != nullptr && EndPoint != nullptr) {
        EndPoint->setPosition(marker->position());
        EndPoint->setRotation(marker->rotation());
        EndPoint->setLocalScale(marker->localScale());
    }

    // With no GameData, the texts on the screens stay as they are.
    const Level::LevelInformation* info =
        GameData::instance != nullptr ? GameData::instance->levelOrFirst(levelIndex) : nullptr;
    if (info != nullptr) {
        if (LevelObjective != nullptr) {
            LevelObjective->text = info->levelObjective;
        }
        const std::string reward = std::to_string(info->levelCashReward);
        if (LevelCashReward != nullptr) {
            LevelCashReward->text = reward;
        }
        if (LevelCompleteScreenCachText != nullptr) {
            LevelCompleteScreenCachText->text = reward;
        }
    }
    if (LevelNo != nullptr) {
        char number[16];
        // Index 0 shows as "01". An int needs at most 11 characters, so 16 leave room for the
        // closing zero.
        std::snprintf(number, sizeof number, "%02d", levelIndex + 1);
        LevelNo->setMessage(platform::tr("Level %s"), {number});
    }
    SetupGameController();
    invoke([this] { Setting_Car_Parameters(); }, 3.0f);
    // update leaves fuel unmonitored until this sets the flag, so the car's parameters are queued
    // first with the same delay.
    invoke([this] { ActivePlayerRefranceSetTrue(); }, 3.0f);
}

// A name that matches no screen turns all the listed ones off.
void GameManager::ChangeScreen(const std::string& screenName) {
    for (platform::GameObject* screen : AllUiScreens) {
        if (screen != nullptr) {
            screen->setActive(screen->name() == screenName);
        }
    }
}

void GameManager::SetupGameController() {
    const int index = engine().prefs().getInt(GameKeys::GameController, 0);
    if (GameControllerButtons != nullptr) {
        for (int i = 0; i < GameControllerButtons->childCount(); ++i) {
            if (auto* toggle = GameControllerButtons->child(i)->getComponent<platform::Toggle>()) {
                toggle->setIsOn(i == index);
            }
        }
    }
    // start comes through here too, so the click sound plays and the same index is saved again at
    // that point.
    ChangeGameController(index);
}

void GameManager::ChangeGameController(int index) {
    playButtonClick();
    engine().prefs().setInt(GameKeys::GameController, index);
    platform::setMobileControlMode(mobileControlModeFor(index));
}

void GameManager::ActivePlayerRefranceSetTrue() {
    ActivePlayerRefrance = true;
}

void GameManager::StartGame() {
    engine().setTimeScale(1.0f);
    // The timer is optional and must sit on this same object to be found.
    if (auto* timer = gameObject().getComponent<LevelTimer>()) {
        timer->StartTimer();
    }
    playButtonClick();
    ChangeScreen("GamePlayScreen");
}

void GameManager::PauseGame() {
    engine().setTimeScale(0.0f);
    ChangeScreen("PauseScreen");
    playButtonClick();
    _pauseButtonClicked = true;
    showInterstitial();
}

// Undoes PauseGame's time scale, screen and flag, but shows no interstitial.
void GameManager::ResumeGame() {
    engine().setTimeScale(1.0f);
    ChangeScreen("GamePlayScreen");
    playButtonClick();
    _pauseButtonClicked = false;
}

void GameManager::StartEngine() {
    if (platform::VehicleController* c = car()) {
        c->StartEngine();
        // Set after the start, so the flag holds whatever StartEngine did to it.
        c->neutralGear = true;
    }
}

void GameManager::StopEngine() {
    if (platform::VehicleController* c = car()) {
        c->KillEngine();
    }
}

// The name comes by value so that it can be moved into the load. The callback captures this
// object, which must still exist when the loading screen is called for.
platform::Task GameManager::LoadAsynchronously(std::string sceneName) {
    return loadSceneInBackground(engine(), std::move(sceneName),
                                 [this] { ChangeScreen("LoadingScreen"); });
}

void GameManager::startSceneLoad(const std::string& sceneName) {
    // Marked before the task starts, so FirstLevelHints falls silent from the first moment of the
    // load. Nothing in these methods clears it.
    sceneLoadStarted_ = true;
    startTask(LoadAsynchronously(sceneName));
}

int GameManager::levelCount() const {
    return All_Game_Levels != nullptr ? All_Game_Levels->childCount() : 0;
}

int GameManager::savedLevelIndex() const {
    const int saved = engine().prefs().getInt(GameKeys::LastLevelSelectedIndex, 0);
    // With 10 levels, 9 is kept and 10 or -1 becomes 0. Without a level list the count is 0, so
    // the answer is 0 as well. The PlayedLevel chooser must follow the same rule.
    return saved >= 0 && saved < levelCount() ? saved : 0;
}

// The life bar is brought up to date before the outcome checks, and fuel comes last, once the
// delayed flag is set.
void GameManager::update() {
    updateLifeBar();
    runOutcomeChecks();
    if (ActivePlayerRefrance) {
        monitorFuel();
    }
}
