#pragma once
// The controller of the driving scene: it activates the saved car and level, moves the
// goal onto the level's end marker, fills the head-up texts, switches the screens with
// the time scale, tunes the car from the garage's ratings, watches fuel and life, and
// turns the parking zone's report and the failed mark into a won or lost level.
// docs/levels.md lists the decisions it takes beyond the plain rules (progress never
// goes down, no outcome once a scene load has started, fallbacks for bad saved indices).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
class TypeRegistry;
class VehicleController;
class VehicleRegistry;
}  // namespace platform

class LevelComplete;

class GameManager : public platform::Behaviour {
  public:
    platform::VehicleRegistry* _VehicleRegistry = nullptr;
    platform::GameObject* All_Player_Cars = nullptr;
    platform::GameObject* All_Game_Levels = nullptr;
    platform::GameObject* EndPoint = nullptr;
    LevelComplete* _levelComplete = nullptr;
    platform::Image* CarFuel = nullptr;
    std::vector<platform::GameObject*> AllUiScreens;
    platform::Text* LevelObjective = nullptr;
    platform::Text* LevelCashReward = nullptr;
    bool _levelCompleted = false;
    bool _levelFailed = false;
    platform::Text* LevelCompleteScreenCachText = nullptr;
    platform::Text* LevelNo = nullptr;
    platform::GameObject* GameControllerButtons = nullptr;
    platform::Animator* fuelAnimator = nullptr;
    /// Shown while the fuel is low, beside the gauge; optional.
    platform::GameObject* fuelLowLabel = nullptr;
    float playerLife = 1.0f;
    platform::Image* Plife = nullptr;

    // Screens, controls and the engine.
    void ChangeScreen(const std::string& screenName);
    void SetupGameController();
    void ChangeGameController(int index);
    void ActivePlayerRefranceSetTrue();
    void StartGame();
    void PauseGame();
    void ResumeGame();
    void StartEngine();
    void StopEngine();

    // Tuning from the garage's ratings.
    void Setting_Car_Parameters();

    // The end of a level.
    void Level_Complete();
    void Level_Fail();
    void RewardPlayerWithCash();
    void NextLevel();
    void RestartLevel();
    void GoToHomeScreen();

    /// The scene-load task of this scene: its first step also shows "LoadingScreen".
    platform::Task LoadAsynchronously(std::string sceneName);

    /// The car the player drives (the registry's active player vehicle), or null.
    platform::VehicleController* car() const;
    /// True once this scene has started loading another scene (or itself again).
    bool sceneLoadStarted() const { return sceneLoadStarted_; }
    /// The index of the level being played (its layout's place in the catalogue).
    int playedLevelIndex() const { return levelIndex; }
    /// This load of the level drives a recorded attempt for the replay viewer: its outcome
    /// shows as usual but saves nothing (progress, stars, best time, best run).
    void MarkAsReplay() { replay_ = true; }
    bool isReplay() const { return replay_; }

    void awake() override;
    void start() override;
    void update() override;

  private:
    friend void registerDrivingTypes(platform::TypeRegistry& registry);

    // Working copies, registered for scene files and scripts by the same names.
    int LastCarSelectionIndex = 0;
    int LastLevelSelectedIndex = 0;
    int levelIndex = 0;
    bool _pauseButtonClicked = false;
    bool ActivePlayerRefrance = false;  // fuel monitoring is on

    void startSceneLoad(const std::string& sceneName);
    int levelCount() const;
    /// The saved level index, or 0 when it names no level layout (stale or edited data).
    int savedLevelIndex() const;
    void updateLifeBar();
    void runOutcomeChecks();
    void monitorFuel();
    /// The level's outcome is heard once, however often the checks run after it.
    void soundOutcomeOnce(const char* moment);

    bool sceneLoadStarted_ = false;
    bool outcomeSounded_ = false;
    bool replay_ = false;
};
