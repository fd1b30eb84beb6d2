/*
 * Plays a recorded attempt back through the engine's frame driver, which holds the session and
 * calls tick for each frame. Play, speed and seek requests only change fields; tick acts on them,
 * advances a replay clock and feeds the car the recorded frames that clock has reached. A seek,
 * even a short one forwards, reloads the scene and runs the recording again from its first frame.
 * Leaving uses the same rebuild to reach the attempt's end before the outcome screen is shown.
 */
#include "driving/ReplaySession.h"

#include <algorithm>

#include "driving/AttemptReplay.h"
#include "driving/GameManager.h"
#include "driving/LevelGrade.h"
#include "driving/LevelTimer.h"
#include "driving/ReplayViewer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

void ReplaySession::begin(platform::Engine& engine, ReplayStart start) {
    auto session = std::make_shared<ReplaySession>(std::move(start));
    engine.setFrameDriver([session](platform::Engine& e, float unscaledSeconds) {
        session->tick(e, unscaledSeconds);
    });
}

void ReplaySession::playPause() {
    if (!playing_ && next_ >= start_.recording.size()) {
        seekRequested_ = 0.0;  // play again from the start once at the end
    }
    playing_ = !playing_;
}

void ReplaySession::setSpeed(float speed) {
    // NaN and values outside the range fail this test and keep the old speed; zero is refused too,
    // as pausing is a separate state.
    if (speed > 0.0f && speed <= 16.0f) {
        speed_ = speed;
    }
}

void ReplaySession::seek(double seconds) {
    // Scripts read the length as a float: that float, or more, means the end.
    seekRequested_ =
        seconds >= static_cast<float>(duration()) ? duration() : std::max(seconds, 0.0);
}

void ReplaySession::tick(platform::Engine& engine, float unscaledSeconds) {
    // The engine keeps the driver (and so this session) alive while it runs.
    if (backRequested_) {
        finish(engine);
        engine.runFrame(unscaledSeconds);
        return;
    }
    if (seekRequested_) {
        const double target = *seekRequested_;
        seekRequested_.reset();
        if (!seekNow(engine, target)) {
            engine.setFrameDriver({});
            return;
        }
    } else if (playing_) {
        // At speed 2 a 0.02 s frame moves the clock 0.04 s; the cap keeps it from passing the
        // recording's end.
        clock_ = std::min(clock_ + static_cast<double>(unscaledSeconds) * speed_, duration());
    }
    const std::size_t due = start_.recording.framesUpTo(clock_);
    if (next_ < due) {
        // Several frames may be due at high speed. Advance by the count actually run, which is 0
        // without a player car.
        next_ += replayFrames(engine, start_.recording, next_, due);
    } else {
        engine.runFrame(0.0f);  // nothing due: the controls and the screen still update
    }
    if (next_ >= start_.recording.size()) {
        playing_ = false;
        clock_ = duration();
    }
}

bool ReplaySession::seekNow(platform::Engine& engine, double seconds) {
    // The load must begin from the random state the attempt's scene began with, or the re-run
    // could diverge.
    engine.random() = start_.random;
    if (!engine.loadSceneNow(start_.scene)) {
        platform::log::error("the replay could not load scene '" + start_.scene + "'");
        return false;
    }
    if (auto* manager = engine.findObjectOfType<GameManager>()) {
        // Set before any frame runs, so an outcome reached during the replay saves nothing.
        manager->MarkAsReplay();
    }
    if (auto* viewer = engine.findObjectOfType<ReplayViewer>()) {
        viewer->attach(shared_from_this());
    }
    // The level's first frame as the attempt had it, then the start button's clock.
    if (start_.engineStartedOnFirstFrame) {
        if (auto* car = platform::VehicleRegistry::findActivePlayerVehicle(engine)) {
            car->StartEngine();
        }
    }
    engine.setTimeScale(1.0f);
    engine.runFrame(start_.firstFrameSeconds);
    if (auto* timer = engine.findObjectOfType<LevelTimer>()) {
        timer->StartTimer();
    }
    next_ = replayFrames(engine, start_.recording, 0, start_.recording.framesUpTo(seconds));
    clock_ = seconds;
    return true;
}

void ReplaySession::finish(platform::Engine& engine) {
    engine.setFrameDriver({});
    if (!seekNow(engine, duration())) {
        return;
    }
    // Must come before ChangeScreen: while the viewer holds a session, its updates hide the
    // screens.
    if (auto* viewer = engine.findObjectOfType<ReplayViewer>()) {
        viewer->returned(start_);
    }
    if (auto* grade = engine.findObjectOfType<LevelGrade>()) {
        grade->showRecord(start_.newBest, start_.bestTime);
    }
    if (auto* manager = engine.findObjectOfType<GameManager>()) {
        manager->ChangeScreen(start_.returnScreen);
    }
}
