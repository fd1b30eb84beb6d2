// The ghost of the best run: a win saves the attempt as the level's best run, the next
// attempt shows a translucent car driving it, a slower win keeps the faster run, and the
// ShowGhosts key turns the ghost off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "driving/BestRuns.h"
#include "driving/GameManager.h"
#include "driving/GhostCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

namespace fs = std::filesystem;

// Counts the components of type T on the object itself and, by recursion, on all its descendants,
// so a collider buried deep in a model is found too.
template <class T>
int countBelow(const platform::GameObject& o) {
    int n = static_cast<int>(o.getComponents<T>().size());
    for (const platform::GameObject* child : o.children()) {
        n += countBelow<T>(*child);
    }
    return n;
}

class GhostTest : public ::testing::Test {
  protected:
    // The process id and a random number make the folder name unique, so test processes running
    // side by side don't share saved preferences or best runs, and each test starts with no best
    // run.
    GhostTest()
        : folder_(fs::temp_directory_path() / ("kerbside-ghost-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(std::random_device{}()))) {
        platform::HeadlessOptions options;
        options.dataDirectory = folder_;
        runtime_ = std::make_unique<platform::HeadlessRuntime>(options);
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        routes_ = kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
    }
    ~GhostTest() override {
        // The runtime goes first, so the engine is gone before its data folder is deleted. The
        // error code overload reports a failed removal there instead of throwing out of the
        // destructor.
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    platform::Engine& engine() { return runtime_->engine(); }
    kerbside::LevelRun win(kerbside::PlayOptions options = {}) {
        return kerbside::playLevel(engine(), routes_.at(0), options);
    }
    // The level is chosen in the preferences before the scene loads, and one frame is run before
    // the ghost is looked up. Call it again for each attempt: a pointer from an earlier load must
    // not be used after a new one.
    GhostCar* openLevel() {
        engine().prefs().setInt(GameKeys::LastLevelSelectedIndex, 0);
        EXPECT_TRUE(engine().loadSceneNow("Speedway"));
        engine().runFrame(1.0f / 60.0f);
        return engine().findObjectOfType<GhostCar>();
    }

    fs::path folder_;
    std::unique_ptr<platform::HeadlessRuntime> runtime_;
    std::vector<kerbside::LevelRoute> routes_;
};

TEST_F(GhostTest, AWinBecomesTheBestRunThatTheGhostDrivesNextTime) {
    GhostCar* before = openLevel();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->ghostShown) << "no best run yet";

    ASSERT_TRUE(win().won);
    const auto* recorder = engine().findObjectOfType<AttemptRecorder>();
    ASSERT_TRUE(recorder->savedAsBest);
    // Taken by value, because openLevel() below loads the scene again and the recorder belongs to
    // the old one.
    const platform::DriveRecording best = recorder->attempt();
    EXPECT_TRUE(fs::is_regular_file(bestRunFile(engine(), 0)));

    GhostCar* ghost = openLevel();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->ghostShown);
    EXPECT_FLOAT_EQ(ghost->ghostSeconds, static_cast<float>(best.duration()));
    engine().findObjectOfType<GameManager>()->StartGame();
    // 120 frames of 1/60 s make 2 s of driving, the ghost time expected below; the tolerance of
    // 0.02 s is just over one frame.
    for (int i = 0; i < 120; ++i) {
        engine().runFrame(1.0f / 60.0f);
    }
    // Sampled at the ghost's own clock rather than at 2 s, so a frame's offset in that clock can't
    // fail the position check.
    const auto pose = best.poseAt(ghost->ghostTime);
    ASSERT_TRUE(pose.has_value());
    const platform::Vec3 at = ghost->look->position();
    EXPECT_NEAR(at.x, pose->x, 1e-4);
    EXPECT_NEAR(at.z, pose->z, 1e-4);
    EXPECT_NEAR(ghost->ghostTime, 2.0f, 0.02f);
    // It hits nothing and the zone never counts it.
    EXPECT_EQ(countBelow<platform::Collider>(*ghost->look), 0);
    EXPECT_EQ(countBelow<platform::RigidBody>(*ghost->look), 0);
}

TEST_F(GhostTest, ASlowerWinKeepsTheFasterRun) {
    ASSERT_TRUE(win().won);
    const double fastest = engine().findObjectOfType<AttemptRecorder>()->attempt().duration();
    kerbside::PlayOptions slow;
    slow.autopilot.cruiseSpeed = 3.0f;
    ASSERT_TRUE(win(slow).won);
    const auto* recorder = engine().findObjectOfType<AttemptRecorder>();
    // Guards the test itself: unless the second run really took longer, keeping the first would
    // prove nothing.
    ASSERT_GT(recorder->attempt().duration(), fastest);
    EXPECT_FLOAT_EQ(recorder->bestSeconds, static_cast<float>(fastest));
    EXPECT_FALSE(recorder->savedAsBest);
    GhostCar* ghost = openLevel();
    EXPECT_FLOAT_EQ(ghost->ghostSeconds, static_cast<float>(fastest));
}

TEST_F(GhostTest, TheSettingTurnsTheGhostOffAndOn) {
    // A best run must exist first, or the ghost would be hidden for lack of one whatever the
    // setting says.
    ASSERT_TRUE(win().won);
    engine().prefs().setInt(GameKeys::ShowGhosts, 0);
    GhostCar* ghost = openLevel();
    EXPECT_FALSE(ghost->ghostShown);
    EXPECT_FALSE(ghost->look->activeSelf());
    ghost->ToggleGhosts();
    EXPECT_TRUE(ghost->ghostShown);
    EXPECT_TRUE(ghost->look->activeSelf());
    // The fallback is 0, so a missing key fails here as well as an unchanged one.
    EXPECT_EQ(engine().prefs().getInt(GameKeys::ShowGhosts, 0), 1);
    EXPECT_EQ(ghost->label->text, "Ghost: on");
}

}  // namespace
