#pragma once
// What a player chooses about the display: fullscreen, vsync, the window's size and the
// interface scale. The game hands them to Application::applyDisplay; the desktop runtime
// applies them to its window, the headless one records them.

namespace platform {

struct DisplaySettings {
    static constexpr float kMinUiScale = 1.0f;
    static constexpr float kMaxUiScale = 1.5f;

    bool fullscreen = false;
    bool vsync = true;
    /// The window's size in screen units while it is not fullscreen.
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Interface and text size, from kMinUiScale to kMaxUiScale of the reference layout.
    float uiScale = 1.0f;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

}  // namespace platform
