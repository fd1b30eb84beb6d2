// The replay viewer, driven as a player and a script would: "Watch replay" from the complete
// and the fail screen, pause, speeds, seeks that land on the recorded pose bit for bit, Back
// to the screen it came from, and a replayed win that saves nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "driving/GameManager.h"
#include "driving/LevelGrade.h"
#include "driving/ReplayViewer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Prefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

platform::HeadlessOptions seeded() {
    platform::HeadlessOptions options;
    options.seed = 0x76696577;  // "view"
    return options;
}

class ReplayViewerTest : public ::testing::Test {
  protected:
    ReplayViewerTest() : runtime_(seeded()) { platform::installInputState(&keys_); }
    ~ReplayViewerTest() override { platform::installInputState(nullptr); }

    platform::Engine& engine() { return runtime_.engine(); }
    GameManager* manager() { return engine().findObjectOfType<GameManager>(); }
    ReplayViewer* viewer() { return engine().findObjectOfType<ReplayViewer>(); }
    AttemptRecorder* recorder() { return engine().findObjectOfType<AttemptRecorder>(); }

    void openFirstLevel() {
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        routes_ = kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
        ASSERT_FALSE(routes_.empty());
        engine().prefs().setInt(GameKeys::LastLevelSelectedIndex, routes_[0].index);
        engine().prefs().setInt(GameKeys::LastCarSelectedIndex, 0);
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        engine().tick(kFrame);
        manager()->StartGame();
        manager()->StartEngine();
    }

    enum class Restart { No, StartOnFirstDrawnFrame };

    /// Parks the first level with the autopilot, as the replay test's attempt does.
    void win(Restart restart = Restart::No) {
        openFirstLevel();
        if (restart == Restart::StartOnFirstDrawnFrame) {
            restartStartingOnFirstDrawnFrame();
        }
        kerbside::Autopilot pilot(routes_[0]);
        if (manager()->EndPoint != nullptr) {
            const platform::Vec3 f = manager()->EndPoint->forward();
            pilot.setBayAxis({f.x, f.z});
        }
        for (int i = 0; i < 20000 && !recorder()->over(); ++i) {
            pilot.drive(*manager()->car());
            engine().tick(kFrame);
        }
        ASSERT_EQ(recorder()->outcome, "won");
        engine().tick(kFrame);
        ASSERT_EQ(kerbside::activeScreen(*manager()), "CompleteScreen");
    }

    /// Restarts the level as the restart button does and taps Start on the frame the
    /// loaded level is first drawn, before it has run a frame of its own.
    void restartStartingOnFirstDrawnFrame() {
        manager()->RestartLevel();
        for (int i = 0; i < 100 && engine().pendingLoad() != nullptr; ++i) {
            engine().tick(kFrame);
        }
        ASSERT_EQ(engine().pendingLoad(), nullptr);
        ASSERT_EQ(kerbside::activeScreen(*manager()), "StartScreen");
        manager()->StartGame();
        manager()->StartEngine();
        engine().tick(kFrame);
        manager()->StartGame();  // the level's first frame shows its start screen again
    }

    /// Drives into the level's obstacles, forward and back, until the life runs out.
    void fail() {
        openFirstLevel();
        for (int i = 0; i < 30000 && !recorder()->over(); ++i) {
            const bool forward = (i / 150) % 2 == 0;
            keys_.keys = {"Up", forward ? "F" : "R", (i / 400) % 2 == 0 ? "Left" : "Right"};
            engine().tick(kFrame);
        }
        keys_.keys.clear();
        ASSERT_EQ(recorder()->outcome, "lost");
        engine().tick(kFrame);
        ASSERT_EQ(kerbside::activeScreen(*manager()), "FailScreen");
    }

    /// Presses the button bound to ReplayViewer.`operation` (with `argument` when given)
    /// in the scene, as the automation driver's press does, then runs a frame.
    void press(const std::string& operation, float argument = NAN) {
        if (operation == "Seek") {
            // Seek takes any time, so no button carries it: scripts call it as an operation.
            const platform::OperationInfo* seek =
                engine().types().find("ReplayViewer")->operation("Seek");
            ASSERT_NE(seek, nullptr);
            platform::OpArgument seconds;
            seconds.kind = platform::ArgKind::Float;
            seconds.f = argument;
            seek->call(*viewer(), seconds);
            engine().tick(kFrame);
            return;
        }
        for (platform::Button* button : engine().findObjectsOfType<platform::Button>()) {
            for (const platform::Binding& b : button->bindings) {
                if (b.operation == operation &&
                    (std::isnan(argument) || b.argument.f == argument)) {
                    button->click();
                    engine().tick(kFrame);
                    return;
                }
            }
        }
        FAIL() << "no shown button is bound to ReplayViewer." << operation;
    }

    std::vector<kerbside::LevelRoute> routes_;
    platform::InputState keys_;
    platform::HeadlessRuntime runtime_;
};

platform::GroundPose poseOf(const platform::VehicleController& car) {
    const platform::Vec3 at = car.gameObject().position();
    return {at.x, at.z, car.gameObject().rotation().yawDegrees()};
}

std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

TEST_F(ReplayViewerTest, WatchReplayFromTheCompleteScreenPlaysAndBackReturnsToIt) {
    win();
    const platform::DriveRecording attempt = recorder()->attempt();
    const std::string best = engine().findObjectOfType<LevelGrade>()->bestText->text;
    const int stars = engine().prefs().getInt(GameKeys::LevelStarsKey(routes_[0].index), -1);
    press("WatchReplay");
    ASSERT_TRUE(viewer()->watching) << "the viewer is not watching after Watch replay";
    EXPECT_TRUE(viewer()->playing);
    EXPECT_EQ(viewer()->duration, static_cast<float>(attempt.duration()));
    EXPECT_EQ(kerbside::activeScreen(*manager()), "") << "a game screen shows over the replay";
    EXPECT_TRUE(viewer()->bar->activeSelf());
    EXPECT_TRUE(manager()->isReplay());

    // Played to its end at 4x, the win comes again and its screens stay hidden.
    press("Speed", 4.0f);
    for (int i = 0; i < 20000 && viewer()->playing; ++i) {
        engine().tick(kFrame);
    }
    EXPECT_EQ(viewer()->position, viewer()->duration);
    EXPECT_TRUE(manager()->_levelCompleted);
    EXPECT_EQ(kerbside::activeScreen(*manager()), "");
    EXPECT_EQ(poseOf(*manager()->car()), attempt.frames().back().pose);

    press("Back");
    EXPECT_FALSE(viewer()->watching);
    EXPECT_FALSE(engine().hasFrameDriver());
    EXPECT_FALSE(viewer()->bar->activeSelf());
    EXPECT_EQ(kerbside::activeScreen(*manager()), "CompleteScreen");
    EXPECT_EQ(engine().findObjectOfType<LevelGrade>()->bestText->text, best)
        << "the complete screen shows the record otherwise than it did";
    EXPECT_EQ(engine().prefs().getInt(GameKeys::LevelStarsKey(routes_[0].index), -1), stars);
}

// A restarted level is drawn, its start screen showing, the frame before it runs: Start
// tapped then starts the engine in the scene's first frame, before the recording begins.
TEST_F(ReplayViewerTest, StartTappedOnTheLevelsFirstDrawnFrameReplaysToTheWin) {
    win(Restart::StartOnFirstDrawnFrame);
    const platform::DriveRecording attempt = recorder()->attempt();
    press("WatchReplay");
    ASSERT_TRUE(viewer()->watching);
    press("Seek", viewer()->duration);
    EXPECT_EQ(poseOf(*manager()->car()), attempt.frames().back().pose);
    EXPECT_TRUE(manager()->_levelCompleted) << "the replayed attempt did not win again";
    press("Back");
    ASSERT_EQ(kerbside::activeScreen(*manager()), "CompleteScreen");
    EXPECT_EQ(recorder()->outcome, "won");
    press("WatchReplay");
    EXPECT_TRUE(viewer()->watching) << "Watch replay does nothing on the screen Back returned to";
}

TEST_F(ReplayViewerTest, WatchReplayFromTheFailScreenAndBackReturnsToIt) {
    fail();
    const platform::GroundPose end = recorder()->attempt().frames().back().pose;
    press("WatchReplay");
    ASSERT_TRUE(viewer()->watching);
    press("Seek", viewer()->duration);
    EXPECT_EQ(poseOf(*manager()->car()), end) << "the replayed attempt ends elsewhere";
    press("Back");
    EXPECT_FALSE(viewer()->watching);
    EXPECT_EQ(kerbside::activeScreen(*manager()), "FailScreen");
}

TEST_F(ReplayViewerTest, PauseHoldsThePositionAndFourTimesRunsFourTimesAsFast) {
    win();
    press("WatchReplay");
    // Position after n frames at a speed, from a known place.
    const auto advance = [&](float speed, int frames) {
        press("Seek", 1.0f);
        press("Speed", speed);
        const float from = viewer()->position;
        for (int i = 0; i < frames; ++i) {
            engine().tick(kFrame);
        }
        return viewer()->position - from;
    };
    const float normal = advance(1.0f, 30);
    const float fast = advance(4.0f, 30);
    const float slow = advance(0.25f, 40);
    EXPECT_NEAR(normal, 30 * kFrame, 1e-4f);
    EXPECT_NEAR(fast, 4.0f * normal, 1e-4f);
    EXPECT_NEAR(slow, 40 * kFrame / 4.0f, 1e-4f);
    EXPECT_TRUE(engine().findObjectOfType<ReplayViewer>()->speedButtons[0]->selected);
    EXPECT_FALSE(engine().findObjectOfType<ReplayViewer>()->speedButtons[2]->selected);

    press("PlayPause");
    EXPECT_FALSE(viewer()->playing);
    EXPECT_EQ(viewer()->playPauseButton->label, "Play");
    const float held = viewer()->position;
    const platform::GroundPose pose = poseOf(*manager()->car());
    for (int i = 0; i < 60; ++i) {
        engine().tick(kFrame);
    }
    EXPECT_EQ(viewer()->position, held);
    EXPECT_EQ(poseOf(*manager()->car()), pose) << "the car moved while the replay was paused";
    press("PlayPause");
    EXPECT_TRUE(viewer()->playing);
    EXPECT_GT(viewer()->position, held);
}

TEST_F(ReplayViewerTest, SeeksLandOnTheRecordedPoseBitForBit) {
    win();
    const platform::DriveRecording attempt = recorder()->attempt();
    press("WatchReplay");
    const double duration = attempt.duration();
    // Forward, back, the end and near the start, in an order that makes each a fresh re-run.
    for (const double target :
         {duration * 0.6, duration * 0.2, duration, duration * 0.05, duration * 0.9}) {
        SCOPED_TRACE(target);
        press("PlayPause");  // paused, so the frame after the seek does not move on
        if (viewer()->playing) {
            press("PlayPause");
        }
        viewer()->Seek(static_cast<float>(target));
        engine().tick(kFrame);
        const std::size_t frames = attempt.framesUpTo(static_cast<float>(target));
        ASSERT_GT(frames, 0u);
        const platform::GroundPose want = attempt.frames()[frames - 1].pose;
        const platform::GroundPose got = poseOf(*manager()->car());
        EXPECT_EQ(bits(got.x), bits(want.x));
        EXPECT_EQ(bits(got.z), bits(want.z));
        EXPECT_EQ(bits(got.yaw), bits(want.yaw));
        EXPECT_NEAR(viewer()->position, static_cast<float>(target), 1e-4f);
    }
    // The scrub bar's segments seek by shares of the attempt.
    press("SeekFraction", 1.0f);
    EXPECT_EQ(viewer()->position, viewer()->duration);
}

TEST_F(ReplayViewerTest, AReplayedWinWritesNoRecord) {
    win();
    platform::Prefs& prefs = engine().prefs();
    const int level = routes_[0].index;
    // Records the replay would lower or raise if it wrote them: no stars, no time, no progress.
    prefs.setInt(GameKeys::LevelStarsKey(level), 0);
    prefs.setFloat(GameKeys::LevelBestTimeKey(level), 0.0f);
    prefs.setInt(GameKeys::LevelCompletedByPlayer, 0);
    press("WatchReplay");
    press("Seek", viewer()->duration);
    ASSERT_TRUE(manager()->_levelCompleted);
    EXPECT_FALSE(recorder()->savedAsBest) << "the replay saved itself as the best run";
    press("Back");
    for (int i = 0; i < 30; ++i) {
        engine().tick(kFrame);  // the complete screen, shown again every frame
    }
    EXPECT_EQ(prefs.getInt(GameKeys::LevelStarsKey(level), -1), 0);
    EXPECT_EQ(prefs.getFloat(GameKeys::LevelBestTimeKey(level), -1.0f), 0.0f);
    EXPECT_EQ(prefs.getInt(GameKeys::LevelCompletedByPlayer, -1), 0);
}

TEST_F(ReplayViewerTest, WatchReplayBeforeTheOutcomeDoesNothing) {
    openFirstLevel();
    engine().tick(kFrame);
    viewer()->WatchReplay();
    engine().tick(kFrame);
    EXPECT_FALSE(viewer()->watching);
    EXPECT_FALSE(engine().hasFrameDriver());
}

}  // namespace
