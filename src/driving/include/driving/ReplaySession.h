#pragma once
// A replay being watched: the attempt's recording and what it takes to drive it again
// exactly (the scene, the randomness as the level was handed over, the first frame's game
// time), with the viewer's play state. It runs the real frames as the engine's frame
// driver: every seek loads the level afresh and drives the recorded frames up to the
// target within one real frame, without drawing; playing then drives the frames that are
// due by the replay's clock, each with its recorded time, so a replay never drifts from
// the attempt. The replayed level is marked as a replay, so a replayed win saves nothing.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Random.h"
#include "vehicle/DriveRecording.h"

namespace platform {
class Engine;
}

class ReplayViewer;

struct ReplayStart {
    platform::DriveRecording recording;
    std::string scene;
    platform::Random random;
    float firstFrameSeconds = 0.0f;
    bool engineStartedOnFirstFrame = false;
    /// The screen the viewer was opened from and goes back to.
    std::string returnScreen;
    /// What the complete screen showed: the grade's record line and the reward collected.
    bool newBest = false;
    float bestTime = 0.0f;
    bool rewardCollected = false;
};

class ReplaySession : public std::enable_shared_from_this<ReplaySession> {
  public:
    explicit ReplaySession(ReplayStart start) : start_(std::move(start)) {}

    /// Becomes the engine's frame driver; the first tick loads the level at the start.
    static void begin(platform::Engine& engine, ReplayStart start);

    const ReplayStart& start() const { return start_; }
    double position() const { return clock_; }
    double duration() const { return start_.recording.duration(); }
    bool playing() const { return playing_; }
    float speed() const { return speed_; }

    // Requests from the viewer's controls; seeks and going back happen on the next tick.
    void playPause();
    void setSpeed(float speed);
    void seek(double seconds);
    void back() { backRequested_ = true; }

  private:
    void tick(platform::Engine& engine, float unscaledSeconds);
    /// Loads the level again and drives the frames ending by `seconds`; false when the level
    /// could not be loaded.
    bool seekNow(platform::Engine& engine, double seconds);
    void finish(platform::Engine& engine);

    ReplayStart start_;
    std::size_t next_ = 0;  // the next recorded frame to drive
    double clock_ = 0.0;    // the replay's position, game seconds
    bool playing_ = true;
    float speed_ = 1.0f;
    std::optional<double> seekRequested_ = 0.0;
    bool backRequested_ = false;
};
