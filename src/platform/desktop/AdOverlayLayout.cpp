/*
 * Works out ad rectangles in window pixels from the window size, with fixed lengths multiplied by
 * the UI scale. Nothing is stored, so equal arguments give equal rectangles to whoever draws or
 * hit-tests them.
 */
#include "AdOverlayLayout.h"

#include <algorithm>

namespace platform::desktop {

AdOverlayLayout adOverlayLayout(int windowWidth, int windowHeight) {
    const float s = ui::canvasScale(windowWidth, windowHeight);
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    AdOverlayLayout out;
    const float controlSide = 64.0f * s;
    const float margin = 24.0f * s;
    out.close = {w - margin - controlSide, margin, controlSide, controlSide};
    out.timer = out.close;
    const float skipHeight = 64.0f * s;
    // Room for the close control is kept on both sides, so the centred card cannot slide under it:
    // with s at 1 and w at 800, 800 - 2 * 88 = 624, below the 760 limit.
    const float cardWidth = std::min(w - 2 * (margin + controlSide), 760.0f * s);
    const float cardHeight =
        std::min(h - 2 * margin - skipHeight - 24.0f * s - controlSide, 440.0f * s);
    const float blockHeight = cardHeight + 24.0f * s + skipHeight;
    // Card, gap and skip control are centred as one block.
    out.card = {(w - cardWidth) * 0.5f, (h - blockHeight) * 0.5f, cardWidth, cardHeight};
    const float skipWidth = 240.0f * s;
    out.skip = {(w - skipWidth) * 0.5f, out.card.y + cardHeight + 24.0f * s, skipWidth, skipHeight};
    return out;
}

ui::PixelRect bannerRect(BannerPosition position, BannerSize size, int windowWidth,
                         int windowHeight) {
    const float s = ui::canvasScale(windowWidth, windowHeight);
    const float w = static_cast<float>(windowWidth);
    const float height = 64.0f * s;
    const float width = size == BannerSize::Smart ? w : std::min(w, 640.0f * s);
    const float y =
        position == BannerPosition::Top ? 0.0f : static_cast<float>(windowHeight) - height;
    return {(w - width) * 0.5f, y, width, height};
}

}  // namespace platform::desktop
