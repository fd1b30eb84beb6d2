// Recording and replaying attempts on the real first level: the cost of recording one
// frame (against a whole driving frame), the memory a two-minute attempt holds, and a seek
// to the end of a two-minute attempt by driving it again from the level's start.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "BenchSupport.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "driving/AttemptReplay.h"
#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/DriveRecording.h"
#include "vehicle/VehicleController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTwoMinutes = 120 * 60;

GameManager* openFirstLevel(platform::Engine& engine) {
    engine.prefs().setInt(GameKeys::LastLevelSelectedIndex, 0);
    if (!engine.loadSceneNow("Speedway")) {
        return nullptr;
    }
    engine.runFrame(kFrame);
    return engine.findObjectOfType<GameManager>();
}

/// Full lock one way then the other at walking pace: stays clear of the level's walls.
platform::VehicleInput slowCircle(const platform::VehicleController& car, int frame) {
    // Coasting most of the time, so the level's tank lasts the two minutes.
    const bool slow = car.forwardSpeed() < 4.0f;
    const float steer = (frame / 600) % 2 == 0 ? 1.0f : -1.0f;
    return {slow ? 0.15f : 0.0f, 0.0f, steer, false};
}

/// Two minutes of slow circles on the first level, as recorded by the scene.
platform::DriveRecording twoMinuteAttempt(platform::Engine& engine) {
    GameManager* manager = openFirstLevel(engine);
    if (manager == nullptr || manager->car() == nullptr) {
        return {};
    }
    manager->StartGame();
    manager->StartEngine();
    platform::VehicleController* car = manager->car();
    for (int i = 0; i < kTwoMinutes; ++i) {
        if (i == 60) {
            car->setGear(platform::Gear::Drive);
        }
        car->setHeldInput(slowCircle(*car, i));
        engine.runFrame(kFrame);
    }
    return engine.findObjectOfType<AttemptRecorder>()->attempt();
}

void BM_RecordFrame(benchmark::State& state) {
    platform::HeadlessRuntime runtime;
    kerbside::setupGame(runtime.engine(), bench::contentDirectory());
    const platform::DriveRecording source = twoMinuteAttempt(runtime.engine());
    if (source.duration() < 100.0) {
        bench::fail(state, "the two-minute drive ended early (" +
                               runtime.engine().findObjectOfType<AttemptRecorder>()->outcome + ")");
        return;
    }
    // What the recorder does each frame: take the car's command and pose, add a frame.
    platform::VehicleController* car = runtime.engine().findObjectOfType<GameManager>()->car();
    platform::DriveRecording recording;
    for (auto _ : state) {
        const platform::GameObject& body = car->gameObject();
        const platform::Vec3 at = body.position();
        if (!recording.add(
                {kFrame, car->lastCommand(), {at.x, at.z, body.rotation().yawDegrees()}})) {
            recording.clear();
        }
        benchmark::DoNotOptimize(recording);
    }
    platform::DriveRecording full;
    for (const platform::RecordedFrame& f : source.frames()) {
        full.add(f);
    }
    state.counters["frames_2min"] = static_cast<double>(source.size());
    state.counters["bytes_2min"] = static_cast<double>(full.bytesHeld());
    state.counters["file_bytes_2min"] =
        static_cast<double>(platform::encodeDriveRecording({}, source).size());
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kNanosecond);

/// A driving frame of the real first level with the recorder in the scene, for comparison.
void BM_RecordedDrivingFrame(benchmark::State& state) {
    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    kerbside::setupGame(engine, bench::contentDirectory());
    GameManager* manager = openFirstLevel(engine);
    if (manager == nullptr || manager->car() == nullptr) {
        bench::fail(state, "the first level did not open");
        return;
    }
    manager->StartGame();
    manager->StartEngine();
    platform::VehicleController* car = manager->car();
    int i = 0;
    for (auto _ : state) {
        if (i == 60) {
            car->setGear(platform::Gear::Drive);
        }
        car->setHeldInput(slowCircle(*car, i));
        engine.runFrame(kFrame);
        ++i;
    }
}
BENCHMARK(BM_RecordedDrivingFrame)->Unit(benchmark::kMicrosecond);

/// A seek to the end of a two-minute attempt: reload the level, drive every frame again.
void BM_SeekToEndOfTwoMinuteReplay(benchmark::State& state) {
    platform::HeadlessRuntime recorded;
    kerbside::setupGame(recorded.engine(), bench::contentDirectory());
    const platform::DriveRecording attempt = twoMinuteAttempt(recorded.engine());
    if (attempt.duration() < 100.0) {
        bench::fail(state, "the two-minute drive ended early");
        return;
    }
    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    kerbside::setupGame(engine, bench::contentDirectory());
    for (auto _ : state) {
        if (openFirstLevel(engine) == nullptr) {
            bench::fail(state, "the first level did not open");
            return;
        }
        benchmark::DoNotOptimize(replayFrames(engine, attempt, 0, attempt.size()));
    }
    state.counters["replayed_seconds"] = attempt.duration();
}
BENCHMARK(BM_SeekToEndOfTwoMinuteReplay)->Unit(benchmark::kMillisecond);

}  // namespace
