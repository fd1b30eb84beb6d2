#pragma once
// The drawing pieces every screen is made of: rounded panels with soft shadows, buttons
// with a lip that presses down, icons fitted into a rect. The UI renderer and the test ad
// overlays both use them, so the two look like one game.

#include <string_view>

#include "GpuBatch.h"
#include "platform/core/UiLayout.h"

namespace platform::desktop {

/// A rounded rectangle; radius in pixels.
void fillRoundedRect(GpuBatch& batch, const ui::PixelRect& rect, float radius, Color color);

/// A rounded rectangle's outline, `width` pixels wide, inside the rect.
void strokeRoundedRect(GpuBatch& batch, const ui::PixelRect& rect, float radius, float width,
                       Color color);

/// A soft shadow under a raised rect; `scale` is the UI scale, `opacity` 0..1.
void dropShadow(GpuBatch& batch, const ui::PixelRect& rect, float radius, float scale,
                float opacity);

/// The lip under a button, in reference pixels.
inline constexpr float kButtonLip = 5.0f;

/// A button face over its lip (drawn below the rect), pressed down when `pressed`.
/// Returns the face's rect, where the label goes.
ui::PixelRect drawButtonFace(GpuBatch& batch, const ui::PixelRect& rect, float radius, Color face,
                             float scale, bool pressed, bool raised);

/// The largest square inside the rect, centred.
ui::PixelRect fitSquare(const ui::PixelRect& rect);

/// Draws a named icon (Icons.h) into a square rect; false for an unknown name.
bool drawIconIn(GpuBatch& batch, std::string_view icon, const ui::PixelRect& square, Color color);

}  // namespace platform::desktop
