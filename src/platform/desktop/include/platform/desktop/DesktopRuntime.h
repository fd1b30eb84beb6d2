#pragma once
// The desktop game: a window, the frame loop and the desktop services around one engine.
//
// Construction starts SDL, reads the settings, opens the preferences, the sound, the ad
// service and the Application, and builds the engine on them; the game then registers
// its assets, types and scenes into engine() and calls run(). run() opens the window,
// loads the first scene and loops until the window closes, app().quit() or frameLimit,
// returning the exit code (1 when the window, the first scene or a display could not be had). No
// frames run while the window is minimised, hidden or without focus. docs/desktop.md describes the
// loop, the window and the frame timer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/AppSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"

namespace platform {

class Prefs;
class MixerSoundService;
class SimulatedAdService;
class DesktopApplication;
namespace desktop {
class OutputGainSound;
}

/// How long a window resized by hand keeps its size before the size counts as chosen, ms.
constexpr std::uint64_t kResizeSettleMs = 500;
/// The window is never made smaller than this, in screen units.
constexpr int kMinimumWindowWidth = 480;
constexpr int kMinimumWindowHeight = 320;

struct DesktopOptions {
    /// The content folder (scenes, prefabs, assets, settings, clips).
    std::filesystem::path contentDirectory;
    /// Where the preferences are saved; defaultDataDirectory() when not given.
    std::optional<std::filesystem::path> dataDirectory;
    /// Overrides the fullscreen choice the game applied (Application::applyDisplay) or,
    /// before any, the settings' fullscreen value.
    std::optional<bool> fullscreen;
    /// The scene to start in instead of the registry's first scene.
    std::string startScene;
    std::string title = "Kerbside";
    /// The desktop entry's name without ".desktop": the window's class (X11) and app id
    /// (Wayland), so the desktop groups the window under the game's entry.
    std::string windowClass;
    /// A PNG for the window's icon; the window keeps the system's default when it is empty
    /// or cannot be read.
    std::filesystem::path iconFile;
    /// Override the window size the game applied (1280 x 720 before any).
    std::optional<int> width;
    std::optional<int> height;
    /// Seed of the engine's random numbers; a fresh one each start when not given.
    std::optional<std::uint64_t> seed;
    bool frameTimer = false;
    /// When given, run() returns after this many frames (frames while the window is away
    /// do not run, so do not count): a measured run of the real loop that ends by itself.
    std::optional<std::uint64_t> frameLimit;
};

class DesktopRuntime {
  public:
    explicit DesktopRuntime(DesktopOptions options);
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    Engine& engine() { return *engine_; }
    InputState& input() { return input_; }
    const AppSettings& settings() const { return settings_; }
    SimulatedAdService& ads() { return *ads_; }
    DesktopApplication& app() { return *app_; }
    MixerSoundService& sound() { return *sound_; }

    /// Called with the drawable size in pixels when the window opens and whenever it
    /// changes (the launcher points the vehicle's touch controls at it).
    void setWindowSizeListener(std::function<void(int width, int height)> listener) {
        windowSize_ = std::move(listener);
    }

    /// Runs the game until it ends; returns the exit code. The window opens with the
    /// display settings last applied through app().applyDisplay, and follows each later one
    /// at once (fullscreen, vsync, the window's size while it is not fullscreen).
    int run();

  private:
    struct Sdl {
        explicit Sdl(const std::string& windowClass);
        ~Sdl();
        bool ok = false;
    };
    struct Loop;

    Sdl sdl_;
    DesktopOptions options_;
    AppSettings settings_;
    InputState input_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<MixerSoundService> sound_;
    std::unique_ptr<desktop::OutputGainSound> gain_;
    std::unique_ptr<SimulatedAdService> ads_;
    std::unique_ptr<DesktopApplication> app_;
    std::unique_ptr<Engine> engine_;
    std::function<void(int, int)> windowSize_;
};

}  // namespace platform
