// Fuzzes the automation protocol: each input is a script of request lines played to a
// fresh headless game on the tiny test content.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "harness/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::AutomationHarness harness(KERBSIDE_TINY_CONTENT_DIR);
    const std::string verdict =
        harness.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!verdict.empty()) {
        std::fprintf(stderr, "automation: %s\n", verdict.c_str());
        std::abort();
    }
    return 0;
}
