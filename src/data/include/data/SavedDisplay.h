#pragma once
// The display settings the player saved on the options screen, read with their ranges.
// Applied at every start, before the window opens on the desktop and on the boot scene's
// first frame everywhere.

#include "platform/core/DisplaySettings.h"

namespace platform {
class Engine;
}

/// The saved display settings; each missing or unusable value gives its default.
platform::DisplaySettings readSavedDisplay(platform::Engine& engine);

/// Saves what the player chose outside the options screen (the fullscreen key, the window
/// resized by hand): fullscreen and the window's size, held within their ranges.
void saveDisplayChosenOutside(platform::Engine& engine, const platform::DisplaySettings& display);

/// Reads the saved display settings and hands them to the application, which from then on
/// reports the player's own changes to be saved (saveDisplayChosenOutside).
void applySavedDisplay(platform::Engine& engine);
