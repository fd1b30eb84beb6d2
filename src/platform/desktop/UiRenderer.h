#pragma once
// Draws the laid-out UI (UiLayout.h) over the world, element by element in draw order.
//
// Per element, bottom to top:
//   panel    UiRect::background with cornerRadius (reference pixels); an opaque rounded
//            panel smaller than the window casts a soft shadow
//   image    its sprite's colour times Image::color, as the sprite's icon (kept square,
//            centred) or as a rounded rect; fill cuts it from the left (horizontal) or as a
//            pie from 12 o'clock clockwise (radial)
//   button   a rounded face in Button::color over a darker lip, with a soft shadow:
//            lighter under the pointer, pressed down while held, greyed when not
//            interactable; its label is drawn unless the button or a child has a Text
//   toggle   a card with a check box (filled green with a check mark when on) and its label
//   text     Text in its rect (TextRenderer fits it)
// An Animator on the element or above it tints all of this (Looks.h).

#include <vector>

#include "GpuBatch.h"
#include "TextRenderer.h"
#include "platform/core/UiLayout.h"

namespace platform::desktop {

/// What the pointer is doing to the controls, for their looks: the control under it, and
/// the control held down (armed and still under the pointer).
struct UiInteraction {
    ui::ControlRef hovered;
    ui::ControlRef pressed;
};

class UiRenderer {
  public:
    explicit UiRenderer(TextRenderer& text) : text_(text) {}

    void draw(GpuBatch& batch, const std::vector<ui::UiNode>& nodes, float scale, int windowWidth,
              int windowHeight, const UiInteraction& interaction);

  private:
    TextRenderer& text_;
};

}  // namespace platform::desktop
