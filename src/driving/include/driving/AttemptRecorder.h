#pragma once
// Records the attempt being played: for every frame from the scene's first on, what the
// player's car took from its driver and its pose (vehicle/DriveRecording.h). Frames with no
// game time and nothing new from the driver (the start screen, a pause) are left out, since
// they change nothing the car or the physics sees.
//
// Recording stops on the frame the level is won or lost. A win faster than the level's best
// run (or the first win) saves the attempt as the new best run (driving/BestRuns.h), which
// the ghost drives next time; a replayed attempt (GameManager::isReplay) saves nothing. The
// replay viewer plays attempt().

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "vehicle/DriveRecording.h"

class GameManager;

class AttemptRecorder : public platform::Behaviour {
  public:
    GameManager* _GameManager = nullptr;

    // --- Read by scripts ----------------------------------------------------------------------
    /// "", then "won" or "lost" once the attempt is over.
    std::string outcome;
    int recordedFrames = 0;
    /// Game seconds recorded so far (the attempt's time once over).
    float recordedSeconds = 0.0f;
    /// The best run's time on this layout before this attempt, 0 when there was none.
    float bestSeconds = 0.0f;
    /// This attempt was saved as the level's new best run.
    bool savedAsBest = false;

    const platform::DriveRecording& attempt() const { return attempt_; }
    /// The best run as loaded when the level began (nothing without one).
    const std::optional<platform::DriveRecording>& bestRun() const { return bestRun_; }
    bool over() const { return !outcome.empty(); }
    /// The game time of the scene's first frame, before the recording starts: a re-run
    /// gives its first frame the same, so its physics steps fall as the attempt's did.
    float firstFrameSeconds() const { return firstFrameSeconds_; }
    /// The engine was started on the scene's first frame, which the recording does not hold
    /// (Start tapped on the frame the loaded level is first drawn): a re-run starts it there.
    bool engineStartedOnFirstFrame() const { return engineStartedOnFirstFrame_; }

    void start() override;

  private:
    platform::Task record();
    void sample();
    void finish(const char* how);

    platform::DriveRecording attempt_;
    std::optional<platform::DriveRecording> bestRun_;
    std::uint64_t layoutHash_ = 0;
    int level_ = 0;
    bool haveLast_ = false;
    float firstFrameSeconds_ = 0.0f;
    bool engineStartedOnFirstFrame_ = false;
    platform::DriveCommand last_{};
};
