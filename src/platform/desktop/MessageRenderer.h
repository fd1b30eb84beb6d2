#pragma once
// Draws the engine's message to the player (Engine::showMessage) above everything else: a
// card across the top of the window, so it is read over any screen, ad or loading screen,
// and presses around it still reach the controls.

#include <string>

#include "GpuBatch.h"
#include "TextRenderer.h"

namespace platform::desktop {

/// Where the card goes in a window of that size.
ui::PixelRect messageRect(int windowWidth, int windowHeight);

/// Draws nothing for an empty message.
void drawMessage(GpuBatch& batch, TextRenderer& text, const std::string& message, int windowWidth,
                 int windowHeight);

}  // namespace platform::desktop
