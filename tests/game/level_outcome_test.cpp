// How a level ends: the parking zone, obstacles, fuel, progress, reward and scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DrivingScene.h"
#include "FieldRead.h"
#include "GameFixture.h"
#include "data/GameKeys.h"
#include "driving/AddForce.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "driving/LevelFail.h"
#include "platform/core/Assets.h"
#include "platform/core/PhysicsWorld.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "services/AudioController.h"
#include "vehicle/VehicleController.h"

namespace {

using platform::TriggerEvent;
using testing_support::DrivingScene;

// These are tags on the car's wheel colliders. The zone keeps a flag under the same names, which
// the tests read back with readField.
const char* const kWheels[] = {"LFTyer", "RFTyer", "LRTyer", "RRTyer"};

// Most tests here hand trigger and collision events straight to the physics world, so no car has
// to be driven into place. Frames are then run for the manager to act on what the zone and the
// obstacles recorded.
class LevelOutcome : public testing_support::GameFixture {
  protected:
    DrivingScene scene;

    platform::Prefs& prefs() { return runtime().prefs(); }
    // Can be called again within a test to begin a fresh level. Scene options and prefs have to be
    // set before the call, because the load and the first frame read them. A failed assertion in
    // here leaves only this helper, not the test that called it.
    void startDriving() {
        scene.registerWith(engine());
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        frames(1);
        scene.manager->StartGame();
    }
    // Goes through the scene each time, so after another load it gives the new manager and not the
    // old one.
    GameManager& gm() { return *scene.manager; }
    platform::Collider& zoneCollider() { return *scene.goal->getComponent<platform::Collider>(); }
    void wheel(const char* tag, TriggerEvent event) {
        engine().physics().deliverTrigger(event, zoneCollider(), *scene.carCollider(tag));
    }
    /// All four wheels inside the zone (as the physics reports them) and one evaluation.
    void parkAllFour(bool neutral) {
        // The gear is set before the events, because the Stay at the end judges the gear as it is
        // at that moment.
        scene.car()->neutralGear = neutral;
        for (const char* w : kWheels) {
            wheel(w, TriggerEvent::Enter);
        }
        // One Stay is enough: it evaluates all four flags, whichever collider it came from.
        wheel("LFTyer", TriggerEvent::Stay);
    }
    void solidHit() {
        platform::GameObject& carBody = scene.car()->gameObject();
        engine().physics().deliverCollision(*scene.solidObstacle, carBody);
    }
    // Uses the collider tagged Player, since a wheel touching the obstacle does not count as a
    // hit.
    void triggerHit() {
        engine().physics().deliverTrigger(
            TriggerEvent::Enter, *scene.triggerObstacle->getComponent<platform::Collider>(),
            *scene.carCollider("Player"));
    }
    /// Long enough after a hit for the next contact to be a hit of its own.
    void nextContact() { run(kSameContactSeconds + 0.1f); }
};

// Enter and Exit only change a wheel's flag, and Stay alone works out the result. The steps check
// that the result lags behind the flags until the next Stay.
TEST_F(LevelOutcome, ZoneReportsTheGoalOnlyWithFourWheelsInNeutral) {
    startDriving();
    LevelComplete& zone = *scene.zone;
    scene.car()->neutralGear = true;
    for (const char* w : {"LFTyer", "RFTyer", "LRTyer"}) {
        wheel(w, TriggerEvent::Enter);
    }
    // The car is in neutral here, so the missing fourth wheel is the only thing that keeps the
    // result false.
    wheel("LFTyer", TriggerEvent::Stay);
    EXPECT_FALSE(zone.levleComplete) << "three wheels";

    scene.car()->neutralGear = false;
    wheel("RRTyer", TriggerEvent::Enter);
    EXPECT_FALSE(zone.levleComplete) << "entry does not evaluate";
    wheel("RRTyer", TriggerEvent::Stay);
    EXPECT_FALSE(zone.levleComplete) << "in drive";

    scene.car()->neutralGear = true;
    // The flags and the gear are already right at this point, so a Stay from the car's body is
    // enough to turn the result true.
    wheel("Player", TriggerEvent::Stay);
    EXPECT_TRUE(zone.levleComplete) << "any collider inside keeps the evaluation going";

    wheel("LRTyer", TriggerEvent::Exit);
    // The flag drops at once on Exit, while the result below still holds the value from the last
    // Stay.
    EXPECT_FALSE(test_support::readField<bool>(engine(), zone, "LRTyer"));
    EXPECT_TRUE(zone.levleComplete) << "keeps its value until the next evaluation";
    wheel("RFTyer", TriggerEvent::Stay);
    EXPECT_FALSE(zone.levleComplete);
    wheel("LRTyer", TriggerEvent::Enter);
    wheel("RFTyer", TriggerEvent::Stay);
    EXPECT_TRUE(zone.levleComplete);

    for (const char* w : kWheels) {
        wheel(w, TriggerEvent::Exit);
    }
    EXPECT_TRUE(zone.levleComplete) << "nothing stays inside to evaluate it";
    // This call does not clear the result either, so a caller can't count on it to undo a reported
    // goal.
    zone.variableResat();
    EXPECT_TRUE(zone.levleComplete);
}

// The car's own wheel and the spare both enter and only the spare leaves. The shared flag still
// ends false, although the first wheel never left.
TEST_F(LevelOutcome, TwoCollidersWithOneWheelTagShareOneFlag) {
    startDriving();
    platform::GameObject& spare = engine().createObject("Spare", &scene.car()->gameObject());
    spare.setTag("LFTyer");
    auto& spareBox = spare.addComponent<platform::BoxCollider>();
    wheel("LFTyer", TriggerEvent::Enter);
    engine().physics().deliverTrigger(TriggerEvent::Enter, zoneCollider(), spareBox);
    engine().physics().deliverTrigger(TriggerEvent::Exit, zoneCollider(), spareBox);
    EXPECT_FALSE(test_support::readField<bool>(engine(), *scene.zone, "LFTyer"))
        << "flags are booleans, not counts";
}

// A win stores the larger of the saved number and the played index plus one, except on the last
// level. Playing 3 of 10 with 3 stored gives 4, and playing 2 with 7 stored keeps 7.
TEST_F(LevelOutcome, ParkingInNeutralWinsAndSavesProgressThatNeverGoesDown) {
    struct Case {
        // Counted from 0, so 9 is the last of 10 levels and 1 the last of 2.
        int played;
        int stored;
        int levels;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 2, 1},
        {3, 3, 10, 4},
        {9, 4, 10, 4} /* the last level writes nothing */,
        {2, 7, 10, 7} /* replaying an early level keeps later ones open */,
        {1, 1, 2, 1},
    };
    for (const auto& c : cases) {
        scene.options.levels = c.levels;
        prefs().setInt(GameKeys::LastLevelSelectedIndex, c.played);
        prefs().setInt(GameKeys::LevelCompletedByPlayer, c.stored);
        startDriving();
        parkAllFour(true);
        // The zone has only recorded the goal so far; the manager acts on it in this frame.
        frames(1);
        EXPECT_EQ(scene.activeScreen(), "CompleteScreen") << c.played;
        EXPECT_TRUE(gm()._levelCompleted);
        EXPECT_EQ(prefs().getInt(GameKeys::LevelCompletedByPlayer, -1), c.expected) << c.played;
        EXPECT_EQ(scene.car()->appliedThrottle(), 0.0f);
    }
}

// Covers both directions: hits and an empty tank after a win, then parking after a loss by
// obstacles.
TEST_F(LevelOutcome, WonStaysWonAndLostByObstaclesCannotBeWon) {
    startDriving();
    parkAllFour(true);
    frames(1);
    ASSERT_EQ(scene.activeScreen(), "CompleteScreen");
    // Three separate hits would lose a level still being played, as the second half of this test
    // shows.
    for (int i = 0; i < 3; ++i) {
        solidHit();
        nextContact();
    }
    scene.car()->fuelTank = 0.0f;
    run(3.5f);  // fuel monitoring is on by now
    EXPECT_EQ(scene.activeScreen(), "CompleteScreen")
        << "later hits and an empty tank lose nothing";

    startDriving();
    for (int i = 0; i < 3; ++i) {
        nextContact();
        solidHit();
    }
    frames(1);
    EXPECT_TRUE(gm()._levelFailed);
    EXPECT_EQ(scene.activeScreen(), "FailScreen");
    // The same parking would win after running out of fuel, but not after the third hit.
    parkAllFour(true);
    frames(1);
    EXPECT_EQ(scene.activeScreen(), "FailScreen");
    EXPECT_FALSE(gm()._levelCompleted);
}

// Losing by fuel is not final: a car that still rolls into the bay wins, and the win saves
// progress like any other.
TEST_F(LevelOutcome, RunningDryThenRollingIntoTheBayWins) {
    prefs().setInt(GameKeys::LevelCompletedByPlayer, 0);
    startDriving();
    // The tank isn't watched in the first seconds of a level, so the time has to pass before it is
    // drained.
    run(3.1f);
    // The tank need not be at zero: with 2 left the level is lost on the next frame.
    scene.car()->fuelTank = 2.0f;
    frames(1);
    ASSERT_EQ(scene.activeScreen(), "FailScreen");
    parkAllFour(true);
    frames(1);
    EXPECT_EQ(scene.activeScreen(), "CompleteScreen");
    EXPECT_EQ(prefs().getInt(GameKeys::LevelCompletedByPlayer, 0), 1);
}

// Each hit takes 0.35 from a life of 1, whether the obstacle is solid or a trigger.
TEST_F(LevelOutcome, ObstaclesTakeLifeAndTheThirdHitLoses) {
    struct Case {
        const char* how;
        bool trigger;
    };
    for (const Case c : {Case{"solid", false}, Case{"trigger", true}}) {
        startDriving();
        LevelFail& obstacle =
            *(c.trigger ? scene.triggerObstacle : scene.solidObstacle)->getComponent<LevelFail>();
        // The hits reach the player's life through this link, so a missing one is reported here
        // and not as a wrong life value below.
        ASSERT_EQ(obstacle.Gm, scene.manager);
        // 1 - 0.35 = 0.65, then 0.3, then -0.05. The life is not held at zero, and the level is
        // lost once the third hit takes it below.
        const float expected[] = {0.65f, 0.3f, -0.05f};
        for (float life : expected) {
            EXPECT_FALSE(gm()._levelFailed) << c.how;
            // Waiting comes before the hit, so each one counts as a contact of its own and not as
            // part of the last.
            nextContact();
            if (c.trigger) {
                triggerHit();
            } else {
                solidHit();
            }
            EXPECT_NEAR(gm().playerLife, life, 1e-5f) << c.how;
        }
        EXPECT_TRUE(gm()._levelFailed) << c.how;
        EXPECT_EQ(obstacle.levleFail, c.trigger) << "a trigger obstacle also sets its own mark";
        // The failed flag is set by the hit itself; the screen is checked only after a frame has
        // run.
        frames(1);
        EXPECT_EQ(scene.activeScreen(), "FailScreen") << c.how;
    }
}

// A scrape flickers between touching and not touching: the same obstacle touched again
// within half a second of its last counted hit is that hit still; later it is a new one.
TEST_F(LevelOutcome, OneContactIsOneHit) {
    struct Case {
        const char* how;
        bool trigger;
        // Seconds between the two contacts. At 0.06 they are one hit and leave 0.65; at 1 they are
        // two and leave 0.3.
        float gap;
        float life;
    };
    const Case cases[] = {
        {"solid, 0.06 s apart", false, 0.06f, 0.65f},
        {"solid, 1 s apart", false, 1.0f, 0.3f},
        {"trigger, 0.06 s apart", true, 0.06f, 0.65f},
        {"trigger, 1 s apart", true, 1.0f, 0.3f},
    };
    for (const Case& c : cases) {
        startDriving();
        for (int contact = 0; contact < 2; ++contact) {
            // The gap lies only between the contacts, so the first comes straight after the start.
            if (contact > 0) {
                run(c.gap);
            }
            if (c.trigger) {
                triggerHit();
            } else {
                solidHit();
            }
        }
        EXPECT_NEAR(gm().playerLife, c.life, 1e-5f) << c.how;
    }

    startDriving();
    // Two different obstacles 0.06 s apart both count, 1 - 0.35 - 0.35 = 0.3, so the time of the
    // last hit is not shared between them.
    solidHit();
    run(0.06f);
    triggerHit();
    EXPECT_NEAR(gm().playerLife, 0.3f, 1e-5f) << "each obstacle keeps its own half second";
}

// Standing means at rest: a car rolling through the bay in neutral has not parked; braking
// to a stop inside and then selecting neutral parks it. Real physics steps and zone events.
TEST_F(LevelOutcome, RollingThroughTheBayInNeutralDoesNotWinStoppingThenNeutralDoes) {
    startDriving();
    platform::VehicleController& car = *scene.car();
    LevelComplete& zone = *scene.zone;
    const platform::Vec3 bay = scene.goal->position();
    const auto allFourInside = [&zone] { return zone.allWheelsInside(); };

    // Starts 6 m before the middle of the bay, so the wheels enter through real physics steps and
    // not through delivered events.
    car.gameObject().setPosition({bay.x, 0, bay.z - 6.0f});
    car.GearNeutral();
    // 15 km/h as metres per second, about 4.2. The 8 m to the point checked below take about two
    // seconds at that speed.
    car.rigidBody()->setVelocity({0, 0, 15.0f / 3.6f});
    bool passedWithAllFour = false;
    bool reportedParked = false;
    // Starts far above any real speed, so the first frame with all four wheels inside replaces it.
    float slowestInside = 1e9f;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        if (allFourInside()) {
            passedWithAllFour = true;
            slowestInside = std::min(slowestInside, car.forwardSpeed());
        }
        // Once true it stays true, so a goal reported for a single frame in the middle of the bay
        // is not missed.
        reportedParked = reportedParked || zone.levleComplete;
    }
    ASSERT_TRUE(passedWithAllFour) << "the car rolled through the bay with all four wheels";
    EXPECT_FALSE(reportedParked);
    // Compared in km/h like the 15 set above, which shows that the car was inside while clearly
    // moving.
    EXPECT_GT(slowestInside, 10.0f) << "still rolling well above walking pace inside the bay";
    EXPECT_GT(car.gameObject().position().z, bay.z + 2.0f) << "and out of it";
    EXPECT_EQ(scene.activeScreen(), "GamePlayScreen");

    // The second half starts inside the bay and in drive, so being at rest and being in neutral
    // can be checked one after the other.
    car.gameObject().setPosition({bay.x, 0, bay.z - 1.0f});
    car.GearDrive();
    car.rigidBody()->setVelocity({0, 0, 15.0f / 3.6f});
    platform::VehicleInput brake;
    brake.brake = 1.0f;
    // Held input stays on through the whole run, so the brake works until the car stands.
    car.setHeldInput(brake);
    run(1.5f);
    ASSERT_TRUE(allFourInside()) << "stopped inside the bay";
    ASSERT_LT(std::fabs(car.forwardSpeed()), 1.0f);
    EXPECT_EQ(scene.activeScreen(), "GamePlayScreen") << "stopped, but in drive";
    // With the car already at rest, the gear is the one condition still missing.
    car.GearNeutral();
    frames(2);
    EXPECT_TRUE(zone.levleComplete);
    EXPECT_EQ(scene.activeScreen(), "CompleteScreen");
}

// Neither another body nor one of the car's wheels costs life, so the collider's tag decides and
// not the car it belongs to.
TEST_F(LevelOutcome, OnlyThePlayerHurts) {
    startDriving();
    platform::GameObject& crate = engine().createObject("Crate");
    crate.addComponent<platform::RigidBody>();
    auto& crateBox = crate.addComponent<platform::BoxCollider>();
    engine().physics().deliverCollision(*scene.solidObstacle, crate);
    engine().physics().deliverTrigger(
        TriggerEvent::Enter, *scene.triggerObstacle->getComponent<platform::Collider>(), crateBox);
    engine().physics().deliverTrigger(TriggerEvent::Enter,
                                      *scene.triggerObstacle->getComponent<platform::Collider>(),
                                      *scene.carCollider("LFTyer"));
    EXPECT_FLOAT_EQ(gm().playerLife, 1.0f);
}

// The four wheel flags still say parked when the next level is requested. If the old manager went
// on checking, it would count that as a win of the new index as well.
TEST_F(LevelOutcome, OutcomeChecksStopOnceALoadHasStarted) {
    // With three levels, index 1 is not the last one, so a false win there would save 2 and be
    // noticed.
    scene.options.levels = 3;
    prefs().setInt(GameKeys::LevelCompletedByPlayer, 0);
    startDriving();
    parkAllFour(true);
    frames(1);
    // A copy of the list, taken before the load. The objects belong to the old scene, so they are
    // looked at only while that scene still runs.
    const std::vector<platform::GameObject*> screens = gm().AllUiScreens;
    // Puts a space after each name, which is why the expected text ends in one. A second visible
    // screen would show up in the same string.
    const auto shown = [&screens] {
        std::string names;
        for (const auto* s : screens) {
            names += s->activeSelf() ? s->name() + " " : "";
        }
        return names;
    };
    gm().NextLevel();
    // The new index is saved at the call itself, before any frame of the load.
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), 1);
    frames(1);  // the old scene still runs while the next one is built
    EXPECT_EQ(shown(), "LoadingScreen ") << "no outcome screen over the loading screen";
    EXPECT_EQ(prefs().getInt(GameKeys::LevelCompletedByPlayer, 0), 1)
        << "no progress for a level not won";
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "Speedway");
    // The new manager reads its level on its first frame, so until then the field holds its
    // starting 0.
    EXPECT_EQ(test_support::readField<int>(engine(), *scene.manager, "levelIndex"), 0)
        << "a fresh controller, first frame not run yet";
    frames(1);
    EXPECT_EQ(test_support::readField<int>(engine(), *scene.manager, "levelIndex"), 1);
}

// Level 0 pays the first reward, 500. From the 1000 read when nothing is stored, two calls give
// 1500 and then 2000.
TEST_F(LevelOutcome, RewardPaysOnEveryCall) {
    scene.options.rewards = {500, 10};
    startDriving();
    const std::size_t clicksBefore = calls().count("sound", "playUI");
    gm().RewardPlayerWithCash();
    EXPECT_EQ(prefs().getInt(GameKeys::GameCash, 0), 1500) << "no cash stored reads as 1000";
    gm().RewardPlayerWithCash();
    EXPECT_EQ(prefs().getInt(GameKeys::GameCash, 0), 2000) << "it keeps no record of having paid";
    EXPECT_EQ(calls().count("sound", "playUI"), clicksBefore) << "the reward plays no click";
}

TEST_F(LevelOutcome, NextRestartAndHomeRequestLoadsWithClicksAndInterstitials) {
    struct Case {
        const char* name;
        bool paused;
        int level;
        int levels;
        int savedAfter;
        const char* scene;
        // Counts the interstitial that goes with pausing as well, so a paused case expects that
        // one plus any the button shows itself.
        std::size_t interstitials;
    };
    // Next on the last level, index 1 of 2, stays at 1. Going home from the pause screen shows no
    // interstitial of its own, so its total stays 1.
    const Case cases[] = {
        {"next", false, 0, 2, 1, "Speedway", 1},    {"next", false, 1, 2, 1, "Speedway", 1},
        {"next", true, 0, 2, 1, "Speedway", 2},     {"restart", true, 0, 2, 0, "Speedway", 2},
        {"restart", false, 1, 2, 1, "Speedway", 1}, {"home", false, 0, 2, 0, "Menu", 1},
        {"home", true, 0, 2, 0, "Menu", 1},
    };
    for (const auto& c : cases) {
        scene.options.levels = c.levels;
        prefs().setInt(GameKeys::LastLevelSelectedIndex, c.level);
        startDriving();
        if (c.paused) {
            gm().PauseGame();
        }
        // Cleared after the pause, so the click and the interstitial counted below come from the
        // button alone.
        calls().clear();
        const std::string name = c.name;
        if (name == "next") {
            gm().NextLevel();
        } else if (name == "restart") {
            gm().RestartLevel();
        } else {
            gm().GoToHomeScreen();
        }
        // No frame has run since the call, so the loading screen has to be up at once.
        EXPECT_EQ(scene.activeScreen(), "LoadingScreen") << name;
        EXPECT_EQ(calls().count("sound", "playUI"), 1u) << name;
        const std::size_t shown = calls().count("ads", "showInterstitialDefault");
        // The log was cleared after pausing, so the pause's interstitial is added here as a fixed
        // 1.
        EXPECT_EQ(shown + (c.paused ? 1 : 0), c.interstitials)
            << name << (c.paused ? " paused" : "");
        EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, -1), c.savedAfter) << name;
        // Exactly one load may be requested; a second would mean that one press acts twice.
        const auto loads = calls().matching("scene", "loadAsync");
        ASSERT_EQ(loads.size(), 1u) << name;
        EXPECT_EQ(loads[0]["scene"], c.scene);
        frames(2);
        EXPECT_EQ(engine().activeSceneName(), c.scene);
    }
}

// The can pays for each collider tagged Player that enters before it goes: 80 + 500 + 500 = 1080.
TEST_F(LevelOutcome, FuelPickupAddsFiveHundredPerPlayerColliderAndGoes) {
    startDriving();
    scene.car()->fuelTank = 80.0f;
    // A second Player collider on the same car, to reach the can within the same frame as the
    // first.
    platform::GameObject& extra = engine().createObject("Bumper", &scene.car()->gameObject());
    extra.setTag("Player");
    auto& bumper = extra.addComponent<platform::BoxCollider>();
    auto& can = *scene.pickup->getComponent<platform::Collider>();
    engine().physics().deliverTrigger(TriggerEvent::Enter, can, *scene.carCollider("LFTyer"));
    EXPECT_FLOAT_EQ(scene.car()->fuelTank, 80.0f) << "a wheel is not tagged Player";
    engine().physics().deliverTrigger(TriggerEvent::Enter, can, *scene.carCollider("Player"));
    engine().physics().deliverTrigger(TriggerEvent::Enter, can, bumper);
    EXPECT_FLOAT_EQ(scene.car()->fuelTank, 1080.0f)
        << "no upper limit; the can goes at the end of the frame";
    frames(1);
    EXPECT_EQ(engine().findByPath("/Levels/Level_0/FuelCan"), nullptr)
        << "gone at the end of the frame";
}

// Each moment of a level is heard once, with its own clip, on the sound-effects channel.
class LevelMomentSounds : public LevelOutcome {
  protected:
    // The clips are added after the load, on the controller then in use. Without them a moment
    // plays nothing, as the last test of this group checks.
    void startWithMomentClips() {
        startDriving();
        AudioController& audio = *AudioController::instance;
        audio.levelWinAudioClip = &engine().assets().add<platform::AudioClip>("LevelWin");
        audio.levelLoseAudioClip = &engine().assets().add<platform::AudioClip>("LevelLose");
        audio.fuelPickupAudioClip = &engine().assets().add<platform::AudioClip>("FuelPickup");
    }
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> names;
        for (const auto& e : runtime().sound().effects()) {
            // Leaves out loops and the crash and engine start sounds, which play in the same
            // levels and would hide the moment clips.
            if (e.clip != nullptr && !e.loop && e.clip->name() != "Thud" &&
                e.clip->name() != "EngineStart") {
                names.push_back(e.clip->name());
            }
        }
        return names;
    }
};

TEST_F(LevelMomentSounds, WinningPlaysTheFanfareOnce) {
    startWithMomentClips();
    EXPECT_TRUE(effectsPlayed().empty());
    parkAllFour(true);
    // The outcome is checked every frame, so several frames show that the fanfare does not start
    // again.
    frames(3);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"LevelWin"});
    EXPECT_EQ(AudioController::instance->lastMomentSound, "LevelWin");
}

TEST_F(LevelMomentSounds, LosingPlaysTheStingerOnceHoweverLongTheFailScreenShows) {
    startWithMomentClips();
    for (int i = 0; i < 3; ++i) {
        nextContact();
        solidHit();
    }
    // Thirty more frames on the fail screen give a repeated stinger the chance to show.
    frames(30);
    ASSERT_EQ(scene.activeScreen(), "FailScreen");
    const std::vector<std::string> played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "LevelLose"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "LevelWin"), 0);
}

TEST_F(LevelMomentSounds, PickingUpFuelPlaysItsSoundOnlyForThePlayer) {
    startWithMomentClips();
    auto& can = *scene.pickup->getComponent<platform::Collider>();
    engine().physics().deliverTrigger(TriggerEvent::Enter, can, *scene.carCollider("LFTyer"));
    EXPECT_TRUE(effectsPlayed().empty()) << "a wheel is not the player";
    engine().physics().deliverTrigger(TriggerEvent::Enter, can, *scene.carCollider("Player"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"FuelPickup"});
}

// The win moment is known but has no clip here, and the other name is no moment at all. Both must
// leave the last moment empty, so that field names only sounds that were played.
TEST_F(LevelMomentSounds, UnknownMomentsAndMissingClipsPlayNothing) {
    startDriving();
    AudioController::instance->PlayMomentSound("win");
    AudioController::instance->PlayMomentSound("party");
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(AudioController::instance->lastMomentSound, "");
}

// The turned case shows that the push follows the pad's own axis and not a fixed world direction;
// strength 0 must give no speed.
TEST_F(LevelOutcome, PushPadPushesItsOwnBodyAlongItsForwardAxis) {
    struct Case {
        float strength;
        float yaw;
    };
    for (const Case c : {Case{100.0f, 0.0f}, Case{100.0f, 90.0f}, Case{0.0f, 0.0f}}) {
        startDriving();
        scene.pushPad->setEulerAngles({0, c.yaw, 0});
        scene.pushPad->getComponent<AddForce>()->strength = c.strength;
        auto* body = scene.pushPad->getComponent<platform::RigidBody>();
        engine().physics().deliverTrigger(TriggerEvent::Enter,
                                          *scene.pushPad->getComponent<platform::Collider>(),
                                          *scene.carCollider("Player"));
        // A single step, so the speed gained is just acceleration times one step's length.
        engine().physics().step(platform::Engine::kFixedStep);
        const platform::Vec3 v = body->velocity();
        // The pad weighs 10, so a strength of 100 gives an acceleration of 10 and a speed of 10
        // times the step.
        const float expected = c.strength / 10.0f * platform::Engine::kFixedStep;  // F / m * dt
        const platform::Vec3 forward = scene.pushPad->forward();
        // The dot product takes the part of the speed along the pad's forward, so one expected
        // number serves every yaw.
        EXPECT_NEAR(platform::Vec3::dot(v, forward), expected, 1e-3f) << c.strength << "@" << c.yaw;
    }
}

}  // namespace
