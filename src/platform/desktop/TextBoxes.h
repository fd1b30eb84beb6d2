#pragma once
// Where each kind of UI text is drawn and at what size: a Text in its element's rect, a
// button's own label inside its face, a toggle's label beside its box. The renderer draws
// in these boxes and the catalogue's fitting test measures every translation in them, so
// the two cannot disagree.

#include "TextRenderer.h"
#include "platform/core/UiLayout.h"

namespace platform {
class Text;
}

namespace platform::desktop {

struct TextBox {
    ui::PixelRect rect;
    TextStyle style;  // size, weight and alignment; the caller picks the colour
};

/// A Text drawn in its element's bounds.
TextBox textBox(const Text& text, const ui::PixelRect& bounds, float scale);
/// A button's own label on its face (the face is the button's rect, lowered while pressed).
TextBox buttonLabelBox(const ui::PixelRect& face, float scale);
/// A toggle's label, right of its check box.
TextBox toggleLabelBox(const ui::PixelRect& bounds, float scale);

/// The toggle's check box: its side and its inset from the toggle's left edge.
struct ToggleBox {
    float side = 0.0f;
    float inset = 0.0f;
};
ToggleBox toggleBox(const ui::PixelRect& bounds, float scale);

}  // namespace platform::desktop
