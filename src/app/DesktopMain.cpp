/*
 * Runs the windowed game from launch options to exit code. It fills the runtime's options, locks
 * the data folder, loads the content into the runtime's engine, applies the saved language and
 * display, and then hands control to the runtime until it ends. The lock comes before the runtime
 * is built, so a refused start creates no runtime.
 */
#include "DesktopMain.h"

#include <cstdint>
#include <cstdio>

#include "DataFolderLock.h"
#include "app/ContentLocation.h"
#include "app/GameContent.h"
#include "data/SavedDisplay.h"
#include "data/SavedLanguage.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/TypeRegistry.h"
#include "platform/desktop/DesktopRuntime.h"
#include "vehicle/VehicleControls.h"

namespace kerbside {

int runDesktop(const LaunchOptions& options, const std::string& contentDirectory) {
    platform::DesktopOptions desktop;
    desktop.contentDirectory = contentDirectory;
    // Resolved here so that the folder locked is the folder the runtime saves in.
    desktop.dataDirectory = options.dataDirectory ? std::filesystem::path(*options.dataDirectory)
                                                  : platform::defaultDataDirectory();
    // Kept in a local until the function returns. Being declared before the runtime, it is
    // destroyed after it, so the folder stays locked while the runtime is torn down.
    const auto lock = lockDataFolder(*desktop.dataDirectory);
    if (!lock) {
        return kExitDataFolderInUse;
    }
    desktop.seed = options.seed;
    desktop.fullscreen = options.fullscreen;
    // The size is taken as a pair; with either half missing, the runtime's default stands.
    if (options.windowWidth && options.windowHeight) {
        desktop.width = *options.windowWidth;
        desktop.height = *options.windowHeight;
    }
    desktop.windowClass = KERBSIDE_APP_ID;
    desktop.iconFile = findIcon(contentDirectory, KERBSIDE_APP_ID, KERBSIDE_SOURCE_ICON);
    desktop.startScene = options.scene.value_or("");
    if (options.frames) {
        desktop.frameLimit = static_cast<std::uint64_t>(*options.frames);
    }
    platform::DesktopRuntime runtime(desktop);
    runtime.setWindowSizeListener(
        [](int width, int height) { platform::setTouchViewport(width, height); });
    try {
        // Only ContentError becomes exit code 1 here; other exceptions pass on to the caller.
        setupGame(runtime.engine(), contentDirectory);
    } catch (const platform::ContentError& e) {
        std::fprintf(stderr, "kerbside: broken content: %s\n", e.what());
        return 1;
    }
    // Set before the saved language is applied, because a language chosen in the options outranks
    // the one from the launch.
    runtime.engine().translations().setLaunchLanguage(launchLanguage(options));
    applySavedLanguage(runtime.engine());
    // Before the window opens, so that it opens as the player left it.
    applySavedDisplay(runtime.engine());
    const int code = runtime.run();
    if (code == 0 && options.frames) {
        // What a measured run checks it measured: the frames really ran, in this scene.
        std::printf("Kerbside ran %llu windowed frames of scene '%s'.\n",
                    static_cast<unsigned long long>(runtime.engine().frameCount()),
                    runtime.engine().activeSceneName().c_str());
    }
    return code;
}

}  // namespace kerbside
