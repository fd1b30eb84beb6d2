/*
 * Records the commands and poses of the player's car through one attempt, and saves them when a
 * win beats the stored best run. start() fixes the level index and layout hash, loads the earlier
 * best and starts record(), which calls sample() once a frame until the attempt is over. sample()
 * adds the frame first and looks for an end afterwards, so the deciding frame is part of the
 * recording that finish() may save.
 */
#include "driving/AttemptRecorder.h"

#include "driving/BestRuns.h"
#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "vehicle/VehicleController.h"

namespace {

bool screenShown(const GameManager& manager, const char* name) {
    for (const platform::GameObject* screen : manager.AllUiScreens) {
        if (screen != nullptr && screen->name() == name && screen->activeSelf()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void AttemptRecorder::start() {
    firstFrameSeconds_ = engine().deltaTime();
    if (_GameManager == nullptr) {
        platform::log::error("AttemptRecorder on " + gameObject().path() +
                             " has no _GameManager; nothing is recorded");
        return;
    }
    // The manager's first frame, which comes first, has switched the played layout on.
    level_ = _GameManager->playedLevelIndex();
    const platform::GameObject* levels = _GameManager->All_Game_Levels;
    if (levels != nullptr && level_ >= 0 && level_ < static_cast<int>(levels->children().size())) {
        // Hashed once, before the drive, and reused by finish(): the hash covers positions and
        // active flags, so objects moved during the attempt would give another value.
        layoutHash_ = levelLayoutHash(*levels->children()[static_cast<std::size_t>(level_)]);
    }
    bestRun_ = loadBestRun(engine(), level_, layoutHash_);
    bestSeconds = bestRun_ ? static_cast<float>(bestRun_->duration()) : 0.0f;
    startTask(record());
}

platform::Task AttemptRecorder::record() {
    // Frame tasks run after every update, so the car's command of this frame is there.
    while (!over()) {
        co_await platform::nextFrame();
        sample();
    }
}

void AttemptRecorder::sample() {
    const platform::VehicleController* car = _GameManager->car();
    if (car == nullptr) {
        return;
    }
    const float seconds = engine().deltaTime();
    const platform::DriveCommand& command = car->lastCommand();
    if (!haveLast_) {
        // Started, and not on this frame: on the first frame, before the recording.
        engineStartedOnFirstFrame_ =
            car->engineState() != platform::EngineState::Off && !command.engineStarted;
    }
    // A frame of zero length is kept only when it is the first or its command differs from the
    // last one kept, so a command given while time stands still is not lost.
    if (seconds > 0.0f || !haveLast_ || !(command == last_)) {
        const platform::GameObject& body = car->gameObject();
        const platform::Vec3 at = body.position();
        if (!attempt_.add({seconds, command, {at.x, at.z, body.rotation().yawDegrees()}})) {
            finish("too long");
            return;
        }
        last_ = command;
        haveLast_ = true;
        recordedFrames = static_cast<int>(attempt_.size());
        recordedSeconds = static_cast<float>(attempt_.duration());
    }
    if (_GameManager->_levelCompleted) {
        finish("won");
    } else if (screenShown(*_GameManager, "FailScreen")) {
        finish("lost");
    }
}

void AttemptRecorder::finish(const char* how) {
    outcome = how;
    if (outcome != "won" || _GameManager->isReplay()) {
        return;
    }
    // Strictly shorter only: with a best of 42.5 s, another win in 42.5 s leaves the file alone.
    // With no best run, any win is written.
    if (!bestRun_ || attempt_.duration() < bestRun_->duration()) {
        savedAsBest = saveBestRun(engine(), level_, layoutHash_, attempt_);
    }
}
