/*
 * Places and draws the message card in window pixels. drawMessage() takes its rectangle from
 * messageRect() and paints shadow, card, edge and text in that order, each over the last.
 */
#include "MessageRenderer.h"

#include <algorithm>

#include "Widgets.h"
#include "platform/core/Palette.h"

namespace platform::desktop {

ui::PixelRect messageRect(int windowWidth, int windowHeight) {
    const float s = ui::canvasScale(windowWidth, windowHeight);
    const float margin = 24.0f * s;
    // At scale 1 a 1280 pixel window gives the full 1040, while an 800 pixel one gives 752,
    // leaving 24 on each side.
    const float width = std::min(1040.0f * s, static_cast<float>(windowWidth) - 2.0f * margin);
    // A window narrower than its two margins would make the width negative, so it stops at zero.
    return {(static_cast<float>(windowWidth) - width) * 0.5f, margin, std::max(width, 0.0f),
            104.0f * s};
}

void drawMessage(GpuBatch& batch, TextRenderer& text, const std::string& message, int windowWidth,
                 int windowHeight) {
    if (message.empty()) {
        return;
    }
    const float s = ui::canvasScale(windowWidth, windowHeight);
    const ui::PixelRect card = messageRect(windowWidth, windowHeight);
    const float radius = 16.0f * s;
    dropShadow(batch, card, radius, s, 1.0f);
    fillRoundedRect(batch, card, radius, palette::kSurfaceRaised);
    // The red edge marks it as a problem, not one of the game's own screens.
    fillRoundedRect(batch, {card.x, card.y, 10.0f * s, card.height}, radius * 0.5f,
                    palette::shown(palette::kDanger));
    const float pad = 28.0f * s;
    TextStyle style;
    style.pixelSize = palette::kCaptionSize * s;
    style.color = palette::kTextPrimary;
    style.align = TextAlign::Left;
    // At scale 1 the text is inset by 28 at the sides and 14 above and below.
    text.draw(batch, message,
              {card.x + pad, card.y + pad * 0.5f, card.width - 2.0f * pad, card.height - pad},
              style);
}

}  // namespace platform::desktop
