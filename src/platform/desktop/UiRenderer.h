#pragma once
// Draws the laid-out UI (UiLayout.h) over the world, element by element in draw order:
// per element its panel, image, button or toggle, then its text. An Animator on the
// element or above it tints all of this (Looks.h). The focus ring goes on last, over
// everything. docs/desktop.md describes each look.

#include <cstdint>
#include <vector>

#include "GpuBatch.h"
#include "TextRenderer.h"
#include "platform/core/UiLayout.h"

namespace platform {
class Translations;
}

namespace platform::desktop {

/// What the pointer is doing to the controls, for their looks: the control under it, and
/// the control held down (armed and still under the pointer).
struct UiInteraction {
    ui::ControlRef hovered;
    ui::ControlRef pressed;
    /// The id of the object whose control wears the focus ring (UiFocus.h); 0 for none.
    std::uint64_t focused = 0;
};

class UiRenderer {
  public:
    explicit UiRenderer(TextRenderer& text) : text_(text) {}

    /// Draws the nodes, each at its own scale (ui::UiNode::scale), with their texts in the
    /// language in force.
    void draw(GpuBatch& batch, const std::vector<ui::UiNode>& nodes,
              const Translations& translations, int windowWidth, int windowHeight,
              const UiInteraction& interaction);

  private:
    TextRenderer& text_;
};

}  // namespace platform::desktop
