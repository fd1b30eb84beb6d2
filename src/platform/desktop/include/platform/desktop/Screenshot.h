#pragma once
// Off-screen pictures of the engine's current frame, for golden-image tests, the
// automation driver and the documentation.
//
// renderScreenshot draws the frame exactly as the desktop window would (world, UI, and the
// simulated ad service's test ads when the looks name it) with SDL's software renderer
// onto a memory surface, and writes it as a PNG. No display, window or GPU is involved
// and nothing of the desktop runtime is needed, so it works from the headless automation
// process (recording services) and comes out the same on every machine with the same
// fonts. Bodies are drawn where they are (no interpolation between physics steps).
//
// The file is written whole or not at all (writeFileAtomically): a full disk or a failed
// write leaves what was there before. Returns false, with the reason in *error when error
// is not null, when the size is not positive or the picture cannot be drawn or written.

#include <filesystem>
#include <string>

namespace platform {

class Engine;
class SimulatedAdService;

bool renderScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height,
                      std::string* error);

/// Looks a still picture cannot get from a pointer: the controls (buttons or toggles, by
/// object path as Engine::findByPath takes it) drawn as under the pointer and as held
/// down. An empty or unknown path shows nothing special.
struct ScreenshotLooks {
    std::string hovered;
    std::string pressed;
    /// The simulated ad service whose open ads are drawn over the frame, as the window does.
    const SimulatedAdService* adOverlays = nullptr;
};

bool renderScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height,
                      const ScreenshotLooks& looks, std::string* error);

}  // namespace platform
