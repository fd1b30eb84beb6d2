/*
 * Times the attempt and shows it against the level's par time. start looks up the par and the
 * saved best for the level being played, StartTimer sets the clock going, update adds frame time
 * while the game is not paused, and StopTimer ends it for good. The seconds and the par are also
 * what LevelGrade grades by.
 */
#include "driving/LevelTimer.h"

#include "data/GameData.h"
#include "data/LevelRecords.h"
#include "driving/GameManager.h"
#include "driving/StarGrade.h"
#include "platform/core/Engine.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

void LevelTimer::start() {
    // GameManager sits before this behaviour in the scene, so its start has chosen the level.
    const GameManager* manager = engine().findObjectOfType<GameManager>();
    const int level = manager != nullptr ? manager->playedLevelIndex() : 0;
    const Level::LevelInformation* info =
        GameData::instance != nullptr ? GameData::instance->levelOrFirst(level) : nullptr;
    // Missing level information and a par of zero or less both become 0, which stands for "no par"
    // in the texts and the colour.
    parTime_ = info != nullptr && info->parTime > 0.0f ? info->parTime : 0.0f;

    const bool hasPar = parTime_ > 0.0f;
    const std::string par = hasPar ? formatParTime(parTime_) : std::string();
    if (parText != nullptr) {
        parText->setMessage(hasPar ? platform::tr("par %s") : platform::tr("no par"), {par});
    }
    if (startParText != nullptr) {
        const float best = savedLevelBestTime(engine().prefs(), level);
        // A best time of zero or less means none has been saved, so only the par is shown.
        if (best <= 0.0f) {
            startParText->setMessage(
                hasPar ? platform::tr("Par time %s") : platform::tr("No par time"), {par});
        } else if (hasPar) {
            startParText->setMessage(platform::tr("Par time %s  \u00b7  best %s"),
                                     {par, formatLevelTime(best)});
        } else {
            startParText->setMessage(platform::tr("No par time  \u00b7  best %s"),
                                     {formatLevelTime(best)});
        }
    }
    showTime();
}

void LevelTimer::StartTimer() {
    // A second call leaves the running time alone instead of setting it back to zero.
    if (!started_) {
        started_ = true;
        elapsed_ = 0.0;
    }
}

void LevelTimer::StopTimer() {
    // A latch of its own: update needs it clear, so a later StartTimer cannot set the clock going
    // again.
    stopped_ = true;
    running_ = false;
}

void LevelTimer::update() {
    // A time scale of zero is a pause, and the clock stands still until it rises again.
    running_ = started_ && !stopped_ && engine().timeScale() > 0.0f;
    if (running_) {
        elapsed_ += engine().deltaTime();
    }
    showTime();
}

void LevelTimer::showTime() {
    if (timeText == nullptr) {
        return;
    }
    timeText->text = formatLevelTime(seconds());
    // Reaching par exactly is still within it: with a par of 60, the colour changes only above 60
    // seconds.
    const bool pastPar = parTime_ > 0.0f && seconds() > parTime_;
    timeText->color = pastPar ? pastParColor : withinParColor;
}
