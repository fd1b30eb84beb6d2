// The game is deterministic: a scripted run of the real content with a fixed seed ends in
// exactly the same state every time. Replays, bug reproductions and the balance figures
// all rely on that. The run: the autopilot wins the first level, the player collects the
// reward and goes on to the next level, and there a fixed script of inputs drives the car
// about (gear changes, handbrake, a pause, bumps into whatever is in the way).
//
// The end state is hashed (FNV-1a over the bit patterns of the values, so a last-bit
// difference shows) and compared between two runs in one process and with a pinned value,
// which catches a change of behaviour between builds and commits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

using platform::Gear;
using platform::VehicleInput;

constexpr std::uint64_t kSeed = 0x4b657262;  // "Kerb"

// The state the scripted run ends in. When the content, the driving model or the physics
// change on purpose, the test prints the new value: paste it here.
constexpr std::uint64_t kPinnedStateHash = 0x535adb1224adf03c;

/// FNV-1a, 64 bits, over the bytes of each value added.
class StateHash {
  public:
    void addBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    void add(std::uint64_t v) { addBytes(&v, sizeof v); }
    void add(std::int32_t v) { addBytes(&v, sizeof v); }
    // Floats go in by their bit patterns: equal values of different bits (0 and -0) differ.
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(platform::Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(platform::Quat q) {
        add(q.w);
        add(q.x);
        add(q.y);
        add(q.z);
    }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        addBytes(s.data(), s.size());
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::string hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

/// The state of the game as the hash sees it: the player's car, every other body, the
/// outcome, the clock and every saved key.
void addState(StateHash& h, platform::Engine& engine, const GameManager& manager) {
    h.add(static_cast<std::uint64_t>(engine.frameCount()));
    h.add(engine.time());
    h.add(engine.activeSceneName());
    h.add(kerbside::activeScreen(manager));
    h.add(manager.playerLife);
    if (platform::VehicleController* car = manager.car()) {
        h.add(car->gameObject().position());
        h.add(car->gameObject().rotation());
        h.add(car->fuelTank);
        h.add(car->steerAngle());
        if (const platform::RigidBody* body = car->rigidBody()) {
            h.add(body->velocity());
            h.add(body->angularVelocity());
        }
    }
    // Crates, gates and anything else that moves, in creation order.
    for (const platform::RigidBody* body : engine.findObjectsOfType<platform::RigidBody>()) {
        h.add(body->gameObject().name());
        h.add(body->gameObject().position());
        h.add(body->gameObject().rotation());
        h.add(body->velocity());
    }
    for (const platform::PrefEntry& entry : engine.prefs().all()) {
        h.add(entry.key);
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            h.add(*i);
        } else {
            h.add(std::get<float>(entry.value));
        }
    }
}

struct ScriptedRun {
    std::uint64_t hash = 0;
    /// Empty when the script ran as written; otherwise why it could not.
    std::string problem;
    /// What the end state looked like, for the failure message.
    std::string summary;
};

// One step of the input script on the second level: hold this for that long.
struct ScriptStep {
    float seconds;
    VehicleInput input;
    std::optional<Gear> gear;
    bool pause = false;  // pause for the step, then resume
};

ScriptedRun scriptedRun() {
    ScriptedRun out;
    platform::HeadlessOptions options;
    options.seed = kSeed;
    platform::HeadlessRuntime runtime(options);
    platform::Engine& engine = runtime.engine();
    kerbside::setupGame(engine, KERBSIDE_CONTENT_DIR);
    const std::vector<kerbside::LevelRoute> routes =
        kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
    if (routes.size() < 2) {
        out.problem = "the levels catalogue has fewer than two levels";
        return out;
    }

    // The first level, won by the autopilot at the game's own frame rate.
    kerbside::PlayOptions play;
    play.frameSeconds = 1.0f / 60.0f;
    const kerbside::LevelRun first = kerbside::playLevel(engine, routes[0], play);
    if (!first.won) {
        out.problem = routes[0].label + " was not won: " + first.failure;
        return out;
    }
    StateHash hash;
    GameManager* manager = engine.findObjectOfType<GameManager>();
    addState(hash, engine, *manager);

    // Collect the reward and go on, as the completed screen's buttons do.
    manager->RewardPlayerWithCash();
    manager->NextLevel();
    constexpr float kFrame = 1.0f / 60.0f;
    const std::uint64_t firstScene = manager->gameObject().id();
    const auto sameScene = [&engine, firstScene] {
        const GameManager* now = engine.findObjectOfType<GameManager>();
        return now != nullptr && now->gameObject().id() == firstScene;
    };
    for (int i = 0; i < 600 && sameScene(); ++i) {
        engine.runFrame(kFrame);
    }
    engine.runFrame(kFrame);  // the new scene's start()
    manager = engine.findObjectOfType<GameManager>();
    if (manager == nullptr || kerbside::activeScreen(*manager) != "StartScreen") {
        out.problem = "the next level did not open on its start screen";
        return out;
    }
    manager->StartGame();
    manager->StartEngine();
    platform::VehicleController* car = manager->car();
    if (car == nullptr) {
        out.problem = "the next level has no player car";
        return out;
    }
    const ScriptStep script[] = {
        {1.0f, {}, std::nullopt},  // the engine starts
        {1.5f, {1.0f, 0.0f, 0.0f, false}, Gear::Drive},
        {1.0f, {0.8f, 0.0f, 0.7f, false}, std::nullopt},
        {0.6f, {0.5f, 0.0f, -1.0f, true}, std::nullopt},
        {0.5f, {0.0f, 0.0f, 0.0f, false}, std::nullopt, true},
        {1.0f, {0.0f, 1.0f, 0.0f, false}, std::nullopt},
        {2.0f, {0.7f, 0.0f, -0.6f, false}, Gear::Reverse},
        {1.5f, {1.0f, 0.0f, 1.0f, false}, Gear::Drive},
        {1.0f, {0.0f, 0.6f, 0.0f, false}, Gear::Neutral},
    };
    for (const ScriptStep& step : script) {
        if (step.gear) {
            car->setGear(*step.gear);
        }
        car->setHeldInput(step.input);
        if (step.pause) {
            manager->PauseGame();
        }
        for (float t = 0.0f; t < step.seconds; t += kFrame) {
            engine.runFrame(kFrame);
        }
        if (step.pause) {
            manager->ResumeGame();
        }
    }
    addState(hash, engine, *manager);
    out.hash = hash.value();
    const platform::Vec3 at = car->gameObject().position();
    char summary[200];
    std::snprintf(
        summary, sizeof summary, "frame %llu, car at (%.4f, %.4f), fuel %.4f, life %.2f, screen %s",
        static_cast<unsigned long long>(engine.frameCount()), static_cast<double>(at.x),
        static_cast<double>(at.z), static_cast<double>(car->fuelTank),
        static_cast<double>(manager->playerLife), kerbside::activeScreen(*manager).c_str());
    out.summary = summary;
    return out;
}

TEST(Determinism, AScriptedRunWithAFixedSeedEndsInThePinnedStateEveryTime) {
    const ScriptedRun first = scriptedRun();
    ASSERT_TRUE(first.problem.empty()) << first.problem;
    const ScriptedRun second = scriptedRun();
    ASSERT_TRUE(second.problem.empty()) << second.problem;

    EXPECT_EQ(hex(first.hash), hex(second.hash))
        << "two runs of the same script and seed ended differently:\n  " << first.summary << "\n  "
        << second.summary;
    EXPECT_EQ(hex(first.hash), hex(kPinnedStateHash))
        << "The scripted run now ends in a different state (" << first.summary
        << "). If the content, the driving model or the physics changed on purpose, pin the new "
           "value: set "
           "kPinnedStateHash in tests/solvability/determinism_test.cpp to "
        << hex(first.hash) << ". Otherwise something changed the game's behaviour by accident.";
}

}  // namespace
