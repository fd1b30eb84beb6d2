// GameManager: the outcome checks, the end of a level, the reward and the scene changes.
#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "data/GameKeys.h"
#include "data/UserLevels.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "driving/LevelGrade.h"
#include "driving/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"

namespace {
void showInterstitial() {
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ShowInterstitial();
    }
}

// The timer is looked for on the manager's own object; a manager without one has nothing to stop
// and the outcome goes ahead regardless.
void stopTimer(const platform::GameObject& manager) {
    if (auto* timer = manager.getComponent<LevelTimer>()) {
        timer->StopTimer();
    }
}
}  // namespace

// Once a scene load has begun no outcome is judged. A flagged failure bars the win, and a recorded
// win bars the failure, so a crash after parking cannot undo it. The branches do not remember that
// they ran: while the flags stay set, each call runs the handler again, which is why the outcome
// sound and the grading keep latches of their own.
void GameManager::runOutcomeChecks() {
    if (sceneLoadStarted_) {
        return;
    }
    if (_levelComplete != nullptr && _levelComplete->levleComplete && !_levelFailed) {
        Level_Complete();
    }
    if (_levelFailed && !_levelCompleted) {
        Level_Fail();
    }
}

void GameManager::Level_Complete() {
    // Set before anything else, because runOutcomeChecks and monitorFuel both read it to decide
    // whether the level can still be lost.
    _levelCompleted = true;
    soundOutcomeOnce("win");
    platform::Prefs& prefs = engine().prefs();
    const int played = savedLevelIndex();
    // Progress counts the built-in levels only: players' own levels are always open, and the
    // last built-in level opens nothing, as when it is the last level of all.
    const bool builtInAhead = played < levelCount() - 1 && !UserLevels::isUserLevel(played + 1);
    // With ten built-in levels and no others, winning index 3 saves 4 unless a higher number is
    // already there, and winning index 9 saves nothing. A replay leaves progress as it is.
    if (builtInAhead && !replay_) {
        const int unlocked = savedLevelIndex() + 1;
        // Progress never goes down: replaying an early level keeps later ones open.
        if (unlocked > prefs.getInt(GameKeys::LevelCompletedByPlayer, 0)) {
            prefs.setInt(GameKeys::LevelCompletedByPlayer, unlocked);
        }
    }
    // Stopping keeps the elapsed time in place, so GradeWin below can still read it, and the clock
    // does not run on behind the complete screen.
    stopTimer(gameObject());
    if (auto* grade = gameObject().getComponent<LevelGrade>()) {
        grade->GradeWin();
    }
    StopEngine();
    ChangeScreen("CompleteScreen");
}

// Reached from runOutcomeChecks when _levelFailed is set and from monitorFuel when the tank drops
// below 5. Either may call it again on a later pass, so a step added here has to bear repeating.
void GameManager::Level_Fail() {
    stopTimer(gameObject());
    soundOutcomeOnce("lose");
    StopEngine();
    ChangeScreen("FailScreen");
}

// Win and lose share one flag: while it is set, a second outcome stays silent as well as a repeat
// of the first.
void GameManager::soundOutcomeOnce(const char* moment) {
    if (!outcomeSounded_) {
        outcomeSounded_ = true;
        playMomentSound(moment);
    }
}

// Adds the played level's reward to the saved balance; with no level information the balance stays
// untouched. A balance never saved counts as 1000, so a reward of 500 then saves 1500. Each call
// pays again.
void GameManager::RewardPlayerWithCash() {
    const Level::LevelInformation* info =
        GameData::instance != nullptr ? GameData::instance->levelOrFirst(levelIndex) : nullptr;
    if (info == nullptr) {
        return;
    }
    platform::Prefs& prefs = engine().prefs();
    // The sum is made in 64 bits and clamped before it goes back to int: 2147483000 plus 1000 is
    // saved as 2147483647 instead of overflowing.
    const long long cash =
        static_cast<long long>(prefs.getInt(GameKeys::GameCash, 1000)) + info->levelCashReward;
    prefs.setInt(GameKeys::GameCash,
                 static_cast<int>(std::clamp<long long>(cash, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())));
}

void GameManager::NextLevel() {
    ChangeScreen("LoadingScreen");
    playButtonClick();
    showInterstitial();
    platform::Prefs& prefs = engine().prefs();
    const int current = savedLevelIndex();
    if (current < levelCount() - 1) {
        // The active scene is loaded again, so the saved index is what carries the move to the
        // next level and it must be written before the load starts. On the last level it stays
        // put: with ten levels, index 9 remains 9.
        prefs.setInt(GameKeys::LastLevelSelectedIndex, savedLevelIndex() + 1);
    }
    startSceneLoad(engine().activeSceneName());
}

void GameManager::RestartLevel() {
    ChangeScreen("LoadingScreen");
    playButtonClick();
    showInterstitial();
    startSceneLoad(engine().activeSceneName());
}

void GameManager::GoToHomeScreen() {
    ChangeScreen("LoadingScreen");
    playButtonClick();
    // Leaving from the pause screen: PauseGame has shown its interstitial already.
    if (!_pauseButtonClicked) {
        showInterstitial();
    }
    startSceneLoad("Menu");
}
