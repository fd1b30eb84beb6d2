/*
 * Carries window settings between the saved values and the running application. applySavedDisplay
 * installs a listener that saves the settings the application reports, then applies what
 * readSavedDisplay returns.
 */
#include "data/SavedDisplay.h"

#include <algorithm>

#include "data/GameKeys.h"

#include "data/SavedValues.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

platform::DisplaySettings readSavedDisplay(platform::Engine& engine) {
    platform::DisplaySettings display;
    display.fullscreen = readSavedInt(engine, SavedInts::Fullscreen) != 0;
    display.vsync = readSavedInt(engine, SavedInts::Vsync) != 0;
    display.windowWidth = readSavedInt(engine, SavedInts::WindowWidth);
    display.windowHeight = readSavedInt(engine, SavedInts::WindowHeight);
    display.uiScale = readSavedFloat(engine, SavedFloats::UiScale);
    return display;
}

void saveDisplayChosenOutside(platform::Engine& engine, const platform::DisplaySettings& display) {
    platform::Prefs& prefs = engine.prefs();
    // Only fullscreen and the window size are written; vsync and uiScale in the given settings are
    // ignored.
    prefs.setInt(GameKeys::Fullscreen, display.fullscreen ? 1 : 0);
    // Clamped because readSavedInt swaps an out-of-range size for the fallback: an oversized
    // window comes back at the maximum, not at the default size.
    prefs.setInt(GameKeys::WindowWidth, std::clamp(display.windowWidth, SavedInts::WindowWidth.min,
                                                   SavedInts::WindowWidth.max));
    prefs.setInt(
        GameKeys::WindowHeight,
        std::clamp(display.windowHeight, SavedInts::WindowHeight.min, SavedInts::WindowHeight.max));
}

void applySavedDisplay(platform::Engine& engine) {
    // The listener holds the engine by reference, so it must not be called once the engine is
    // gone.
    engine.app().setDisplayListener([&engine](const platform::DisplaySettings& display) {
        saveDisplayChosenOutside(engine, display);
    });
    engine.app().applyDisplay(readSavedDisplay(engine));
}
