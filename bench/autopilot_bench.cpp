// The autopilot playing a whole level headless, as the solvability suite plays it: the
// driving scene loaded, the start button, the drive along the level's route and the
// parking, up to the completed screen. The counter game_s_per_s is game seconds simulated
// per wall-clock second, which bounds how much play the suites and soaks can afford;
// play_game_s_per_s is the same for the play alone, the scene load left out.
//
// One benchmark per level of the levels catalogue found when the run starts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "platform/headless/HeadlessRuntime.h"

namespace bench {
namespace {

using kerbside::LevelRoute;

// The solvability suite's limit: a level not won in this much game time is a failure.
constexpr double kTimeLimit = 90.0;

void playWholeLevel(benchmark::State& state, const LevelRoute& route) {
    if (!route.problem.empty()) {
        fail(state, route.label + " has a broken route: " + route.problem);
        return;
    }
    double gameSeconds = 0.0;
    double playWallSeconds = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        // A fresh engine each time, as each solvability test has: the saved progress of
        // one run would otherwise change the next.
        state.PauseTiming();
        auto runtime = std::make_unique<platform::HeadlessRuntime>();
        try {
            kerbside::setupGame(runtime->engine(), contentDirectory());
        } catch (const std::exception& e) {
            fail(state, std::string("the content folder is broken: ") + e.what());
            return;
        }
        kerbside::PlayOptions options;
        options.timeLimit = kTimeLimit;
        state.ResumeTiming();

        const kerbside::LevelRun run = kerbside::playLevel(runtime->engine(), route, options);

        state.PauseTiming();
        runtime.reset();  // the unload is not part of playing
        if (!run.won) {
            // A lost or stuck run simulates as fast as a won one; its figure would mean
            // nothing, so there is none.
            fail(state, route.label + " was not won: " + run.failure);
            return;
        }
        gameSeconds += run.seconds;
        playWallSeconds += run.playWallSeconds;
        frames += static_cast<double>(run.frames);
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    // The same without the scene load: from the start button to the completed screen.
    state.counters["play_game_s_per_s"] =
        playWallSeconds > 0.0 ? gameSeconds / playWallSeconds : 0.0;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

}  // namespace

void registerAutopilotBenchmarks() {
    std::vector<LevelRoute> routes;
    try {
        routes = kerbside::readLevelRoutes(contentDirectory());
    } catch (const std::exception& e) {
        // Without levels there is nothing to register; the failure shows as a benchmark.
        const std::string why = std::string("the levels catalogue cannot be read: ") + e.what();
        benchmark::RegisterBenchmark("BM_AutopilotLevel/Catalogue",
                                     [why](benchmark::State& state) { fail(state, why); });
        return;
    }
    for (const LevelRoute& route : routes) {
        char name[48];
        std::snprintf(name, sizeof name, "BM_AutopilotLevel/Level%02d", route.index + 1);
        benchmark::RegisterBenchmark(
            name, [route](benchmark::State& state) { playWholeLevel(state, route); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace bench
