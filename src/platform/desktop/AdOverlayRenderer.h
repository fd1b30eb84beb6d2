#pragma once
// Draws the simulated ad service's test ads above everything else: banner strips and the
// interstitial or rewarded overlay, each clearly marked "TEST AD" so nobody mistakes them
// for the game's own screens or for a real ad.

#include "GpuBatch.h"
#include "TextRenderer.h"
#include "platform/desktop/SimulatedAdService.h"

namespace platform::desktop {

/// Which overlay control the pointer is over or holding, for their looks.
struct AdPointer {
    bool overClose = false;
    bool overSkip = false;
    bool holdingSkip = false;
};

void drawAds(GpuBatch& batch, TextRenderer& text, const SimulatedAdService& ads, int windowWidth,
             int windowHeight, const AdPointer& pointer);

}  // namespace platform::desktop
