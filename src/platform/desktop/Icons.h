#pragma once
// The icons the renderer draws for pictures (Sprite::icon) and sprites
// (SpriteRenderer::icon): flat vector shapes in one colour, with darker details.
//
// Known names: lock, star, fuel, car, coin, gear, arrow-left, arrow-right, home, pause,
// play, restart, sound-on, sound-off, check, close, flag, parking.
//
// An icon is drawn into the unit box [-0.5, 0.5]^2 (y up), mapped to pixels by `toPixels`;
// the caller fits that box into its rect (keeping the icon square).

#include <string_view>
#include <vector>

#include "Painter.h"
#include "platform/software/Mesh.h"

namespace platform::desktop {

/// Every icon name drawIcon knows, in a fixed order.
const std::vector<std::string_view>& iconNames();

/// Draws the named icon; false (drawing nothing) for an unknown name.
bool drawIcon(Painter& painter, std::string_view name, const Affine2& toPixels, Color color);

}  // namespace platform::desktop
