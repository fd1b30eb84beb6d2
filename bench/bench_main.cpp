// The benchmark runner: Google Benchmark's own flags, plus --content-dir=DIR for the scene
// and level benchmarks, which are registered from the files present when the run starts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Log.h"

namespace bench {
namespace {

std::filesystem::path& contentDirectoryStorage() {
    static std::filesystem::path dir = KERBSIDE_CONTENT_DIR;
    return dir;
}

bool& failedStorage() {
    static bool failed = false;
    return failed;
}

}  // namespace

const std::filesystem::path& contentDirectory() {
    return contentDirectoryStorage();
}

void fail(benchmark::State& state, const std::string& why) {
    failedStorage() = true;
    state.SkipWithError(why.c_str());
}

}  // namespace bench

int main(int argc, char** argv) {
    // Ours first, so Google Benchmark does not reject it as unknown.
    constexpr std::string_view kContentFlag = "--content-dir=";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kContentFlag.size()) == kContentFlag) {
            bench::contentDirectoryStorage() = std::string(arg.substr(kContentFlag.size()));
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    // The engine's log would interleave with the table; errors reach the table through
    // SkipWithError instead.
    platform::log::ScopedSink quiet([](platform::log::Level, std::string_view) {});
    bench::registerSceneLoadBenchmarks();
    bench::registerSceneIdleBenchmarks();
    bench::registerAutopilotBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::failedStorage() ? 1 : 0;
}
