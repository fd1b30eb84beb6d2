// Fuzzes the scene loader with scene files built against the game's types and prefabs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "harness/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One engine for the whole run: every input is built off-stage and thrown away, which
    // is also what the harness checks.
    static fuzzing::SceneLoaderHarness harness(KERBSIDE_CONTENT_DIR);
    const std::string verdict =
        harness.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!verdict.empty()) {
        std::fprintf(stderr, "scene loader: %s\n", verdict.c_str());
        std::abort();
    }
    return 0;
}
