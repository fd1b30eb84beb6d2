// Fuzzes the preferences store's open path with the bytes found as prefs.sqlite (and,
// past the harness's separator, as its write-ahead log).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "harness/FuzzHarness.h"

namespace {

// Every run opens the store twice with synchronous=FULL; on a memory file system the
// fsyncs cost nothing and the fuzzer gets through many more inputs.
std::filesystem::path scratchDirectory() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path();
    }
    return base / ("kerbside-fuzz-prefs-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::PrefsOpenHarness harness(scratchDirectory());
    const std::string verdict =
        harness.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!verdict.empty()) {
        std::fprintf(stderr, "preferences store: %s\n", verdict.c_str());
        std::abort();
    }
    return 0;
}
