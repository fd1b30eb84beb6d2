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

/// Reads the saved display settings and hands them to the application.
void applySavedDisplay(platform::Engine& engine);
