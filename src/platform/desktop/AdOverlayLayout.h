#pragma once
// Where the simulated ad service's test ads sit in a window: banners at the top or bottom
// edge, and the full-screen overlays' card, close control (interstitials) and skip control
// (rewarded videos). Shared by the renderer and the input router; sizes follow the UI
// scale (UiLayout.h).

#include "platform/core/AdService.h"
#include "platform/core/UiLayout.h"

namespace platform::desktop {

struct AdOverlayLayout {
    ui::PixelRect card;   // the test creative
    ui::PixelRect close;  // the interstitial's close control, top right of the window
    ui::PixelRect skip;   // the rewarded video's skip control, under the card
    ui::PixelRect timer;  // the rewarded video's countdown, where close would be
};

AdOverlayLayout adOverlayLayout(int windowWidth, int windowHeight);

/// A banner strip: the full window width for smart banners, a centred strip for standard
/// ones.
ui::PixelRect bannerRect(BannerPosition position, BannerSize size, int windowWidth,
                         int windowHeight);

}  // namespace platform::desktop
