// A recorded attempt, driven again on a fresh load of its level with the same seed, ends in
// exactly the state the attempt ended in: the car's pose and motion, fuel, life and the
// outcome, compared by their bit patterns. The attempt is played with real inputs: the
// autopilot's held input, keys on the keyboard, a gear key, a pause and frames of uneven
// length, as a desktop's frame clock gives them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "driving/AttemptReplay.h"
#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

constexpr std::uint64_t kSeed = 0x7265706c;  // "repl"

std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

/// What the end of an attempt looks like, every float as its bits.
struct EndState {
    std::vector<std::uint32_t> car;  // position, rotation, velocity, spin, steer
    std::uint32_t fuel = 0;
    std::uint32_t life = 0;
    bool won = false;
    std::string outcome;
    std::string screen;
    friend bool operator==(const EndState&, const EndState&) = default;
};

EndState endState(GameManager& manager, const AttemptRecorder& recorder) {
    EndState s;
    platform::VehicleController* car = manager.car();
    const platform::Vec3 p = car->gameObject().position();
    const platform::Quat q = car->gameObject().rotation();
    const platform::Vec3 v = car->rigidBody()->velocity();
    s.car = {bits(p.x),
             bits(p.y),
             bits(p.z),
             bits(q.w),
             bits(q.x),
             bits(q.y),
             bits(q.z),
             bits(v.x),
             bits(v.y),
             bits(v.z),
             bits(car->rigidBody()->angularVelocity()),
             bits(car->steerAngle())};
    s.fuel = bits(car->fuelTank);
    s.life = bits(manager.playerLife);
    s.won = manager._levelCompleted;
    s.outcome = recorder.outcome;
    s.screen = kerbside::activeScreen(manager);
    return s;
}

class ReplayTest : public ::testing::Test {
  protected:
    ReplayTest() { platform::installInputState(&keys_); }
    ~ReplayTest() override { platform::installInputState(nullptr); }

    /// A fresh game on the level's start screen, its first frame run.
    GameManager* openLevel(platform::HeadlessRuntime& runtime, int level) {
        platform::Engine& engine = runtime.engine();
        kerbside::setupGame(engine, KERBSIDE_CONTENT_DIR);
        engine.prefs().setInt(GameKeys::LastLevelSelectedIndex, level);
        engine.prefs().setInt(GameKeys::LastCarSelectedIndex, 0);
        if (!engine.loadSceneNow("Speedway")) {
            return nullptr;
        }
        engine.runFrame(1.0f / 60.0f);
        return engine.findObjectOfType<GameManager>();
    }

    platform::InputState keys_;
};

TEST_F(ReplayTest, AReplayedAttemptEndsInTheStateTheAttemptEndedInBitForBit) {
    const std::vector<kerbside::LevelRoute> routes =
        kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
    ASSERT_FALSE(routes.empty());
    const kerbside::LevelRoute& route = routes[0];

    // The attempt.
    platform::HeadlessOptions options;
    options.seed = kSeed;
    platform::HeadlessRuntime played(options);
    GameManager* manager = openLevel(played, route.index);
    ASSERT_NE(manager, nullptr);
    auto* recorder = played.engine().findObjectOfType<AttemptRecorder>();
    ASSERT_NE(recorder, nullptr) << "the driving scene records no attempt";
    keys_.keys.insert("N");  // the gear key, pressed on the start screen
    played.engine().runFrame(1.0f / 60.0f);
    keys_.keys.clear();
    manager->StartGame();
    manager->StartEngine();
    platform::VehicleController* car = manager->car();
    ASSERT_NE(car, nullptr);
    kerbside::Autopilot pilot(route);
    if (manager->EndPoint != nullptr) {
        const platform::Vec3 f = manager->EndPoint->forward();
        pilot.setBayAxis({f.x, f.z});
    }
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.05f, 1.0f / 75.0f};
    int frame = 0;
    for (; frame < 20000 && !recorder->over(); ++frame) {
        // Steering keys while the engine starts, then the throttle key a moment later.
        keys_.keys.clear();
        if (frame < 40) {
            keys_.keys.insert("Left");
        } else if (frame >= 90 && frame < 100) {
            keys_.keys.insert("Up");
        }
        if (frame == 150) {
            manager->PauseGame();
        } else if (frame == 170) {
            manager->ResumeGame();
        }
        pilot.drive(*car);
        played.engine().runFrame(frameTimes[frame % 5]);
    }
    keys_.keys.clear();
    ASSERT_EQ(recorder->outcome, "won")
        << "the attempt did not end in a win after " << frame
        << " frames; the autopilot is in phase " << kerbside::Autopilot::phaseName(pilot.phase());
    const EndState attempt = endState(*manager, *recorder);
    const platform::DriveRecording recording = recorder->attempt();
    EXPECT_LT(recording.size(), static_cast<std::size_t>(frame + 2))
        << "the start screen's and the pause's empty frames should be left out";

    // The replay, with a key held that it must not listen to.
    platform::HeadlessRuntime replayed(options);
    GameManager* again = openLevel(replayed, route.index);
    ASSERT_NE(again, nullptr);
    keys_.keys.insert("Right");
    EXPECT_EQ(replayFrames(replayed.engine(), recording, 0, recording.size()), recording.size());
    keys_.keys.clear();
    auto* replayRecorder = replayed.engine().findObjectOfType<AttemptRecorder>();
    ASSERT_NE(replayRecorder, nullptr);
    const EndState replay = endState(*again, *replayRecorder);

    EXPECT_TRUE(attempt.won);
    EXPECT_EQ(replay.outcome, "won");
    EXPECT_EQ(replay.screen, "CompleteScreen");
    EXPECT_EQ(replay.car, attempt.car) << "the car ended elsewhere or moving otherwise";
    EXPECT_EQ(replay.fuel, attempt.fuel);
    EXPECT_EQ(replay.life, attempt.life);
    EXPECT_TRUE(replay == attempt);
    // The replay's own recording matches the attempt's, frame by frame.
    const platform::DriveRecording& rerun = replayRecorder->attempt();
    ASSERT_EQ(rerun.size(), recording.size());
    for (std::size_t i = 0; i < rerun.size(); ++i) {
        ASSERT_EQ(rerun.frames()[i].pose, recording.frames()[i].pose) << "frame " << i;
        ASSERT_EQ(rerun.frames()[i].command, recording.frames()[i].command) << "frame " << i;
    }
}

TEST_F(ReplayTest, AReplayWithOneFrameMissingEndsElsewhere) {
    // The comparison above can fail: leaving out one frame of the drive ends elsewhere.
    const std::vector<kerbside::LevelRoute> routes =
        kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
    ASSERT_FALSE(routes.empty());
    platform::HeadlessOptions options;
    options.seed = kSeed;
    platform::HeadlessRuntime played(options);
    GameManager* manager = openLevel(played, routes[0].index);
    ASSERT_NE(manager, nullptr);
    auto* recorder = played.engine().findObjectOfType<AttemptRecorder>();
    manager->StartGame();
    manager->StartEngine();
    for (int i = 0; i < 130; ++i) {
        keys_.keys = {"Up"};
        if (i == 60) {
            keys_.keys.insert("F");  // drive, once the engine runs
        }
        played.engine().runFrame(1.0f / 60.0f);
    }
    keys_.keys.clear();
    const platform::DriveRecording recording = recorder->attempt();
    const platform::Vec3 end = manager->car()->gameObject().position();
    ASSERT_GT(manager->car()->forwardSpeed(), 2.0f) << "the car should be under way";

    platform::HeadlessRuntime replayed(options);
    GameManager* again = openLevel(replayed, routes[0].index);
    ASSERT_NE(again, nullptr);
    const std::size_t skipped = recording.size() / 2;
    replayFrames(replayed.engine(), recording, 0, skipped);
    replayFrames(replayed.engine(), recording, skipped + 1, recording.size());
    const platform::Vec3 elsewhere = again->car()->gameObject().position();
    EXPECT_TRUE(bits(elsewhere.x) != bits(end.x) || bits(elsewhere.z) != bits(end.z));
}

}  // namespace
