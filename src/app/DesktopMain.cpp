#include "DesktopMain.h"

#include <cstdio>

#include "GameContent.h"
#include "platform/DesktopRuntime.h"
#include "platform/TypeRegistry.h"
#include "platform/VehicleControls.h"

namespace kerbside {

int runDesktop(const LaunchOptions& options, const std::string& contentDirectory) {
    platform::DesktopOptions desktop;
    desktop.contentDirectory = contentDirectory;
    if (options.dataDirectory) {
        desktop.dataDirectory = *options.dataDirectory;
    }
    desktop.seed = options.seed;
    desktop.startScene = options.scene.value_or("");
    platform::DesktopRuntime runtime(desktop);
    runtime.setWindowSizeListener(
        [](int width, int height) { platform::setTouchViewport(width, height); });
    try {
        setupGame(runtime.engine(), contentDirectory);
    } catch (const platform::ContentError& e) {
        std::fprintf(stderr, "kerbside: broken content: %s\n", e.what());
        return 1;
    }
    return runtime.run();
}

}  // namespace kerbside
