/*
 * Starts a replay of the finished attempt and serves as its control bar. WatchReplay collects what
 * a re-run needs and hands it to a new session, which attaches itself to the viewer it finds after
 * each scene load. From then on the controls forward to the session, and its state is copied to
 * the widgets on every update, until returned() drops it. Without a session the playback controls
 * do nothing.
 */
#include "driving/ReplayViewer.h"

#include <cmath>
#include <cstdio>

#include "driving/AttemptRecorder.h"
#include "driving/GameManager.h"
#include "driving/LevelGrade.h"
#include "driving/ReplaySession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

void ReplayViewer::WatchReplay() {
    if (session_ != nullptr || engine().hasFrameDriver()) {
        return;
    }
    if (recorder == nullptr || _GameManager == nullptr || !recorder->over() ||
        recorder->attempt().empty()) {
        platform::log::error("ReplayViewer on " + gameObject().path() +
                             ": there is no finished attempt to watch");
        return;
    }
    ReplayStart start;
    start.recording = recorder->attempt();
    start.scene = engine().activeSceneName();
    start.random = engine().sceneStartRandom();
    start.firstFrameSeconds = recorder->firstFrameSeconds();
    start.engineStartedOnFirstFrame = recorder->engineStartedOnFirstFrame();
    start.returnScreen = _GameManager->_levelCompleted ? "CompleteScreen" : "FailScreen";
    if (const auto* grade = engine().findObjectOfType<LevelGrade>()) {
        start.newBest = grade->newBest();
        start.bestTime = grade->bestTime();
    }
    // An inactive button is taken to mean the reward was collected; returned() hides it again so
    // the reloaded scene does not offer it twice.
    start.rewardCollected = collectButton != nullptr && !collectButton->activeSelf();
    ReplaySession::begin(engine(), std::move(start));
}

void ReplayViewer::PlayPause() {
    if (session_ != nullptr) {
        session_->playPause();
    }
}

void ReplayViewer::Speed(float factor) {
    if (session_ != nullptr) {
        session_->setSpeed(factor);
    }
}

void ReplayViewer::Seek(float seconds) {
    if (session_ != nullptr && std::isfinite(seconds)) {
        session_->seek(seconds);
    }
}

void ReplayViewer::SeekFraction(float fraction) {
    if (session_ != nullptr && std::isfinite(fraction)) {
        // For a 40 s recording, 0.25 seeks to 10 s. Fractions below 0 or above 1 land on the start
        // or the end through the clamp in seek().
        session_->seek(session_->duration() * static_cast<double>(fraction));
    }
}

void ReplayViewer::Back() {
    if (session_ != nullptr) {
        session_->back();
    }
}

void ReplayViewer::attach(std::shared_ptr<ReplaySession> session) {
    session_ = std::move(session);
    watching = true;
    show();
}

void ReplayViewer::returned(const ReplayStart& start) {
    session_.reset();
    watching = false;
    playing = false;
    if (bar != nullptr) {
        bar->setActive(false);
    }
    if (start.rewardCollected && collectButton != nullptr) {
        collectButton->setActive(false);
    }
}

void ReplayViewer::update() {
    if (session_ != nullptr) {
        show();
    }
}

// Reads the session without a null check, so attach() stores it first and update() tests for it.
void ReplayViewer::show() {
    playing = session_->playing();
    speed = session_->speed();
    position = static_cast<float>(session_->position());
    duration = static_cast<float>(session_->duration());
    // Repeated on every call because the replayed level still opens its own screens, such as the
    // one for its outcome.
    if (_GameManager != nullptr) {
        for (platform::GameObject* screen : _GameManager->AllUiScreens) {
            if (screen != nullptr) {
                screen->setActive(false);
            }
        }
    }
    if (bar != nullptr) {
        bar->setActive(true);
    }
    if (timeText != nullptr) {
        char line[48];
        std::snprintf(line, sizeof line, "%.1f / %.1f", static_cast<double>(position),
                      static_cast<double>(duration));
        timeText->setMessage(platform::tr("%s s"), {line});
    }
    if (scrubFill != nullptr) {
        // A length of 0 leaves the bar empty instead of dividing by zero; 3 s of 12 s fills a
        // quarter.
        scrubFill->setFill(duration > 0.0f ? position / duration : 0.0f);
    }
    if (playPauseButton != nullptr) {
        playPauseButton->label = playing ? platform::tr("Pause") : platform::tr("Play");
    }
    // Stops at the shorter list. Exact float comparison works because setSpeed stores an accepted
    // factor unchanged; a speed that is not listed selects no button.
    for (std::size_t i = 0; i < speedButtons.size() && i < speeds.size(); ++i) {
        if (speedButtons[i] != nullptr) {
            speedButtons[i]->selected = speeds[i] == speed;
        }
    }
}
