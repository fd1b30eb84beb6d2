/*
 * Turns an element's rect and the UI scale into the rect, size, weight and alignment its text is
 * laid out with. A toggle's label takes its left edge from the check box geometry, so a change to
 * the box moves the label too.
 */
#include "TextBoxes.h"

#include <algorithm>

#include "platform/core/Palette.h"
#include "platform/core/Ui.h"

namespace platform::desktop {

TextBox textBox(const Text& text, const ui::PixelRect& bounds, float scale) {
    TextBox box;
    box.rect = bounds;
    box.style.pixelSize = text.fontSize * scale;
    box.style.bold = text.bold;
    box.style.align = parseAlign(text.align);
    return box;
}

TextBox buttonLabelBox(const ui::PixelRect& face, float scale) {
    const float inset = 14.0f * scale;
    TextBox box;
    box.rect = {face.x + inset, face.y, face.width - 2 * inset, face.height};
    box.style.bold = true;
    box.style.pixelSize = std::min(palette::kBodySize * scale, face.height * 0.5f);
    return box;
}

ToggleBox toggleBox(const ui::PixelRect& r, float scale) {
    ToggleBox box;
    // A 40-high toggle at scale 1 gets side 24 and inset min(16, 8 + 4) = 12; at 60 high both
    // reach their caps, 36 and 16.
    box.side = std::min(r.height * 0.6f, 36.0f * scale);
    box.inset = std::min(16.0f * scale, (r.height - box.side) * 0.5f + 4.0f * scale);
    return box;
}

TextBox toggleLabelBox(const ui::PixelRect& r, float scale) {
    const ToggleBox check = toggleBox(r, scale);
    const float left = r.x + check.inset + check.side + 14.0f * scale;
    TextBox box;
    box.rect = {left, r.y, r.x + r.width - check.inset - left, r.height};
    box.style.pixelSize = std::min(palette::kBodySize * scale, r.height * 0.45f);
    box.style.align = TextAlign::Left;
    return box;
}

}  // namespace platform::desktop
