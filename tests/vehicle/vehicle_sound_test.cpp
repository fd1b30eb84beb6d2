// The engine's sounds: the start-up clip, the looping engine whose pitch follows the revs,
// and the thud of a hit, heard through a sound service that keeps every effect request.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestCar.h"
#include "platform/core/Assets.h"
#include "platform/core/CallLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Physics.h"
#include "platform/core/RecordingServices.h"
#include "platform/core/SoundService.h"
#include "vehicle/VehicleAutomation.h"

namespace {

using platform::AudioClip;
using platform::Gear;
using vehicle_testing::json;

// Keeps the effects; music and UI sounds are not this package's.
class EffectLog : public platform::SoundService {
  public:
    // One record for each request to play an effect. Records stay after the effect is stopped, so
    // tests can count how often a clip was played as well as see what is playing now.
    struct Effect {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        float pitch = 1.0f;
        // Cleared only by stopEffect. A clip that is not looped keeps this set, since nothing here
        // models its length.
        bool playing = true;
    };
    // Ordered by id, and ids grow with each request, so of() lists effects from oldest to newest.
    std::map<int, Effect> effects;

    void setVolumes(float, float, float, float) override {}
    void setMusicVolume(float) override {}
    int playUI(const AudioClip*, std::optional<float>) override { return 0; }
    void stopAllUI() override {}
    int playMusic(const AudioClip*, const platform::MusicRequest&) override { return 0; }
    void stopAllMusic() override {}
    int playEffect(const AudioClip* clip, float volume, bool loop) override {
        // Pitch and playing are not given here and take their defaults: 1 and true.
        effects[next_] = {clip != nullptr ? clip->name() : "", volume, loop};
        return next_++;
    }
    void setEffect(int id, float volume, float pitch) override {
        // at() throws for an id that was never handed out, so a stray update fails the test and
        // does not quietly create a record.
        effects.at(id).volume = volume;
        effects.at(id).pitch = pitch;
    }
    void stopEffect(int id) override { effects.at(id).playing = false; }

    // Returns copies, a snapshot of the moment. Call it again after running frames to see a
    // changed pitch or a stopped loop.
    std::vector<Effect> of(const std::string& clip) const {
        std::vector<Effect> out;
        for (const auto& [id, e] : effects) {
            if (e.clip == clip) {
                out.push_back(e);
            }
        }
        return out;
    }

  private:
    // Counts on even when a test clears the effects, so no id is used twice. Starting at 1 keeps
    // it apart from the 0 that the UI and music calls return.
    int next_ = 1;
};

class VehicleSound : public testing::Test {
  protected:
    VehicleSound() {
        platform::Services services;
        services.prefs = &prefs;
        services.sound = &sound;
        services.ads = &ads;
        services.app = &app;
        services.calls = &calls;
        // Built by hand so that the sound service can be the recording one. The services struct
        // holds plain pointers into this fixture, which must outlive the engine.
        engine = std::make_unique<platform::Engine>(services);
        engine->setContentDirectory(KERBSIDE_CONTENT_DIR);
        // The types have to be registered before the scene is built, because the prefab and the
        // wall name their components as text.
        platform::registerVehicleTypes(engine->types());
        // The clips go in under the names the car asks for, which are also the names that of() is
        // given in the tests.
        for (const char* clip : {"Engine", "EngineStart", "Thud", "TyreSqueal"}) {
            engine->assets().add<AudioClip>(clip);
        }
        // A wall just ahead of the car's nose.
        vehicle_testing::buildScene(
            *engine,
            json::array({{{"prefab", "Car"}, {"name", "Car"}},
                         {{"name", "Wall"},
                          {"position", {0, 0, 2.95}},
                          {"components",
                           {{{"type", "BoxCollider"}, {"fields", {{"size", {10, 1, 1}}}}}}}}}));
        car = engine->findByPath("/Car")->getComponent<platform::VehicleController>();
        run(0.05f);
    }
    // Takes the engine down while the services it points to still exist, whatever the order of the
    // members below.
    ~VehicleSound() override { engine.reset(); }

    void run(float seconds) {
        // Steps whole frames, so a time that is no multiple of the frame is rounded up.
        for (float s = 0.0f; s < seconds; s += vehicle_testing::kFrame) {
            engine->runFrame(vehicle_testing::kFrame);
        }
    }
    void startEngine() {
        car->StartEngine();
        // Longer than the 0.8 s start-up, so the engine runs on return.
        run(1.0f);
    }
    // Launches into the wall (engine off, so only the hit makes a sound).
    std::vector<EffectLog::Effect> hitAt(float kmh) {
        // The speed is given in km/h and the body takes m/s: 30 becomes 8.33.
        car->rigidBody()->setVelocity({0, 0, kmh / 3.6f});
        run(1.0f);
        return sound.of("Thud");
    }

    // Declared ahead of the ad service and the application, which are constructed with it: members
    // are initialised in the order they are declared.
    platform::CallLog calls;
    platform::MemoryPrefs prefs;
    platform::RecordingAdService ads{calls};
    platform::RecordingApplication app{calls, "com.kerbside.test"};
    EffectLog sound;
    std::unique_ptr<platform::Engine> engine;
    // Belongs to the engine's scene, so it is valid only as long as the engine is.
    platform::VehicleController* car = nullptr;
};

TEST_F(VehicleSound, StartUpPlaysOnceThenTheEngineLoops) {
    car->StartEngine();
    // A second request in the same moment, which must not start the clip again.
    car->StartEngine();
    run(0.3f);
    ASSERT_EQ(sound.of("EngineStart").size(), 1u);
    EXPECT_FALSE(sound.of("EngineStart")[0].loop);
    EXPECT_TRUE(sound.of("Engine").empty()) << "no engine loop before it runs";
    run(0.7f);
    const auto loops = sound.of("Engine");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0].loop);
    EXPECT_TRUE(loops[0].playing);
}

TEST_F(VehicleSound, PitchFollowsTheRevs) {
    startEngine();
    // In neutral the engine can rev freely without driving the car into the wall ahead.
    car->setGear(Gear::Neutral);
    run(0.5f);
    const float idle = sound.of("Engine").at(0).pitch;
    car->setHeldInput(platform::VehicleInput{1.0f, 0.0f, 0.0f, false});
    run(1.0f);
    const float revving = sound.of("Engine").at(0).pitch;
    EXPECT_NEAR(idle, 0.8f, 0.01f);
    EXPECT_GT(revving, idle + 0.8f);
}

TEST_F(VehicleSound, KillingOrHidingTheCarStopsTheEngine) {
    startEngine();
    car->KillEngine();
    // No frame runs after the kill, so the loop has to be stopped within that call and not at the
    // next update.
    EXPECT_FALSE(sound.of("Engine").at(0).playing);
    car->StartEngine();
    run(1.0f);
    // Every start asks for a new loop and leaves the stopped one on record, so the current engine
    // sound is now at index 1.
    ASSERT_EQ(sound.of("Engine").size(), 2u);
    car->gameObject().setActive(false);
    EXPECT_FALSE(sound.of("Engine").at(1).playing);
}

TEST_F(VehicleSound, AHardHitThudsLouderThanALighterOne) {
    const auto hard = hitAt(30.0f);
    // One thud only, even though the run goes on for a full second after the launch.
    ASSERT_EQ(hard.size(), 1u);
    EXPECT_GT(hard[0].volume, 0.9f);
}

TEST_F(VehicleSound, AMediumHitThudsQuieter) {
    const auto medium = hitAt(15.0f);
    ASSERT_EQ(medium.size(), 1u);
    EXPECT_GT(medium[0].volume, 0.3f);
    // The hard hit must be above 0.9 and this one below 0.8. The gap is what proves the order,
    // since each test records a single hit.
    EXPECT_LT(medium[0].volume, 0.8f);
}

TEST_F(VehicleSound, ANudgeMakesNoThud) {
    // 3 km/h makes no sound and 15 km/h does, so the threshold lies somewhere between them.
    EXPECT_TRUE(hitAt(3.0f).empty());
}

// The tyres squeal while the car slides sideways or brakes hard at speed, and only then.
TEST_F(VehicleSound, TyresSquealOnlyWhenSlidingOrBrakingHard) {
    struct Case {
        const char* how;
        platform::Vec3 velocity;  // the car faces +z
        platform::VehicleInput input;
        bool squeals;
    };
    // Rows come in pairs that differ in one thing: the brake at 0.3 or 1.0, or full braking at 12
    // m/s or 2 m/s. The last row moves sideways at 6 m/s with no pedal touched.
    const Case cases[] = {
        {"driving straight", {0, 0, 12}, {0.5f, 0.0f, 0.0f, false}, false},
        {"braking gently", {0, 0, 12}, {0.0f, 0.3f, 0.0f, false}, false},
        {"braking hard", {0, 0, 12}, {0.0f, 1.0f, 0.0f, false}, true},
        {"braking hard at a crawl", {0, 0, 2}, {0.0f, 1.0f, 0.0f, false}, false},
        {"the handbrake at speed", {0, 0, 12}, {0.0f, 0.0f, 0.0f, true}, true},
        {"sliding sideways", {6, 0, 8}, {0.0f, 0.0f, 0.0f, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The previous case has stopped its loop by now. Were it still playing, a later update
        // would look up an id that is gone and at() would throw.
        sound.effects.clear();
        car->gameObject().setPosition({0, 0, -40});  // far from the wall
        car->setHeldInput(c.input);
        car->rigidBody()->setVelocity(c.velocity);
        // Short on purpose: the state is read before the brakes have taken the speed away.
        run(2.0f * vehicle_testing::kFrame);
        const auto squeals = sound.of("TyreSqueal");
        EXPECT_EQ(!squeals.empty(), c.squeals);
        EXPECT_EQ(car->squealing(), c.squeals);
        if (!squeals.empty()) {
            EXPECT_EQ(squeals.size(), 1u) << "one loop for one slide";
            EXPECT_TRUE(squeals[0].loop);
        }
        // Withdraws the held input, and the next line stops the car, so every case begins from
        // rest with no squeal.
        car->setHeldInput(std::nullopt);
        car->rigidBody()->setVelocity({0, 0, 0});
        run(2.0f * vehicle_testing::kFrame);
        EXPECT_FALSE(car->squealing());
        // In the cases that never squealed the list is empty and this checks nothing.
        for (const auto& s : sound.of("TyreSqueal")) {
            EXPECT_FALSE(s.playing) << "stopped once the car is still";
        }
    }
}

}  // namespace
