// Kerbside's entry point.
#include <cstdio>
#include <string>

#include "platform/HeadlessRuntime.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    platform::HeadlessOptions options;
    options.contentDirectory = KERBSIDE_CONTENT_DIR;
    platform::HeadlessRuntime runtime(options);
    for (int i = 0; i < 600; ++i) {
        runtime.engine().runFrame(1.0f / 60.0f);
    }
    std::printf("Kerbside ran %llu headless frames.\n",
                static_cast<unsigned long long>(runtime.engine().frameCount()));
    return 0;
}
