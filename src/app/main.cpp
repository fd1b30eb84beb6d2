// Kerbside's entry point: the windowed game, the headless game or the automation driver.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "DataFolderLock.h"
#include "DesktopMain.h"
#include "app/ContentLocation.h"
#include "app/DesktopAutomation.h"
#include "app/GameContent.h"
#include "app/LaunchOptions.h"
#include "app/LevelCheckProcess.h"
#include "data/SavedLanguage.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/desktop/ProgramFolder.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"

namespace {

// Copies over only what the command line gave: a missing data folder or seed leaves the runtime's
// own default in place.
platform::HeadlessOptions headlessOptions(const kerbside::LaunchOptions& o) {
    platform::HeadlessOptions h;
    if (o.dataDirectory) {
        h.dataDirectory = *o.dataDirectory;
    }
    h.seed = o.seed.value_or(h.seed);
    return h;
}

// Runs one of three modes and returns the exit code. A level check takes precedence over
// automation, and automation over plain play; all three share the same content and language setup.
int runHeadless(const kerbside::LaunchOptions& o, const std::string& content) {
    // Held until the game ends; without a data folder the saved keys live in memory.
    std::unique_ptr<platform::DataDirectoryLock> lock;
    if (o.dataDirectory) {
        lock = kerbside::lockDataFolder(*o.dataDirectory);
        if (!lock) {
            return kerbside::kExitDataFolderInUse;
        }
    }
    // Constructed after the lock, so it is destroyed before it: the data folder stays held until
    // the runtime is completely gone.
    platform::HeadlessRuntime runtime(headlessOptions(o));
    kerbside::setupGame(runtime.engine(), content);
    // The launch language is only the fallback for a player who has chosen none, so it is set
    // before the saved choice is applied.
    runtime.engine().translations().setLaunchLanguage(kerbside::launchLanguage(o));
    applySavedLanguage(runtime.engine());
    if (o.verifyLevel) {
        std::printf("%s\n",
                    kerbside::verifyLevelFile(runtime.engine(), *o.verifyLevel, o.car).c_str());
        // The code is 0 for a lost level too; the verdict is in the printed JSON line, not in the
        // exit code.
        return 0;
    }
    if (o.automation) {
        platform::AutomationSession session(runtime);
        platform::registerVehicleAutomation(session);
        kerbside::registerDesktopAutomation(session);
        return platform::runAutomationLoop(session, std::cin, std::cout);
    }
    const std::string scene = o.scene.value_or(runtime.engine().scenes().firstScene());
    if (!runtime.engine().loadSceneNow(scene)) {
        std::fprintf(stderr, "kerbside: scene '%s' could not be started\n", scene.c_str());
        return 1;
    }
    const long frames = o.frames.value_or(600);
    // Each tick is a fixed 1/60 s, so the default 600 frames make 10 s of engine time however fast
    // the machine is. A quit request ends the loop early, and a count of zero or less plays
    // nothing.
    for (long i = 0; i < frames && !runtime.app().quitRequested(); ++i) {
        runtime.engine().tick(1.0f / 60.0f);
    }
    // Reports the engine's own frame count and the scene active now, which can differ from the
    // frames asked for and the scene started.
    std::printf("Kerbside ran %llu headless frames of scene '%s'.\n",
                static_cast<unsigned long long>(runtime.engine().frameCount()),
                runtime.engine().activeSceneName().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        kerbside::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "kerbside: %s\nTry 'kerbside --help' for the options.\n",
                     error.c_str());
        return 2;
    }
    // Help and version are answered before the content search, so they work even where no content
    // is installed.
    if (options->help) {
        std::fputs(kerbside::launchUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(kerbside::launchVersion().c_str(), stdout);
        return 0;
    }
    const kerbside::ContentSearch search =
        kerbside::findContent(options->contentDirectory, platform::programFolder(),
                              KERBSIDE_CONTENT_FROM_PROGRAM, KERBSIDE_CONTENT_DIR);
    if (!search.found) {
        std::fprintf(stderr, "kerbside: %s\n", kerbside::missingContentMessage(search).c_str());
        return 1;
    }
    const std::string content = search.found->string();
    // Rewriting a catalogue needs no engine, so it finishes here, before the level check is
    // installed or a game starts.
    if (options->resaveLevels) {
        const std::string problem = kerbside::resaveLevelCatalogue(*options->resaveLevels);
        if (!problem.empty()) {
            std::fprintf(stderr, "kerbside: %s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    // The editor checks levels with this very program, headless.
    std::error_code self;
    // Where this link cannot be read, the error code is set instead of an exception thrown, and
    // the game goes on without installing the level check.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", self);
    if (!self) {
        // The content path is made absolute so that it no longer depends on the working directory.
        kerbside::useLevelCheckProcess(program, std::filesystem::absolute(content));
    }
    if (!options->headless) {
        return kerbside::runDesktop(*options, content);
    }
    try {
        return runHeadless(*options, content);
    } catch (const platform::ContentError& e) {
        std::fprintf(stderr, "kerbside: broken content: %s\n", e.what());
        return 1;
    }
}
