#pragma once
// What the benchmark files share: the content folder they read and a way to fail the run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

/// The content folder: --content-dir=DIR on the command line, else the source tree's.
const std::filesystem::path& contentDirectory();

/// Stops the benchmark with `why` and makes the whole run exit non-zero, so a broken
/// benchmark cannot pass for a fast one.
void fail(benchmark::State& state, const std::string& why);

/// The scenes of the content folder (its scenes/*.json files), sorted by name.
std::vector<std::string> sceneNames();

/// Registers one load benchmark per scene file found in the content folder.
void registerSceneLoadBenchmarks();

/// Registers one idle-frame benchmark per scene file found in the content folder.
void registerSceneIdleBenchmarks();

/// Registers one benchmark per level of the levels catalogue, played by the autopilot.
void registerAutopilotBenchmarks();

}  // namespace bench
