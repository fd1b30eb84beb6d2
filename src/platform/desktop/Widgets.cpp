/*
 * Builds the meshes for rounded rects, outlines, shadows, button faces and icons. The drawing
 * functions share one path: hash the inputs into a key, let the batch replay the mesh kept under
 * it, and only when that fails build the mesh with Painter and hand it over with the key. A new
 * input that changes the mesh must therefore join the key, and a new shape needs its own kind
 * number; 6 is already used by drawImage in UiRenderer.cpp.
 */
#include "Widgets.h"

#include <algorithm>

#include "Icons.h"
#include "Painter.h"

namespace platform::desktop {
namespace {

// A corner is a quarter of a circle, so 32 segments give 8. The minimum of 2 keeps tiny corners
// from becoming a single cut.
int cornerSegments(float radius) {
    return std::max(2, circleSegments(radius) / 4);
}

// Leaves alpha alone, so a button's lip fades at the same rate as its face.
Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The kind separates shapes that share a rect and the same numbers. Position is part of the key,
// so a shape that moves is built anew.
DrawKey rectKey(std::uint64_t kind, const ui::PixelRect& rect) {
    DrawKey key(kind);
    key.add(rect.x).add(rect.y).add(rect.width).add(rect.height);
    return key;
}

}  // namespace

void fillRoundedRect(GpuBatch& batch, const ui::PixelRect& rect, float radius, Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    const std::uint64_t key = rectKey(1, rect).add(radius).add(color).value();
    if (batch.replay(key)) {
        return;
    }
    Mesh mesh;
    Painter painter(mesh);
    painter.fillConvex(
        roundedRectOutline(rect.x, rect.y, rect.width, rect.height, radius, cornerSegments(radius)),
        color);
    batch.draw(mesh, nullptr, nullptr, key);
}

void strokeRoundedRect(GpuBatch& batch, const ui::PixelRect& rect, float radius, float width,
                       Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    const std::uint64_t key = rectKey(2, rect).add(radius).add(width).add(color).value();
    if (batch.replay(key)) {
        return;
    }
    Mesh mesh;
    Painter painter(mesh);
    // The stroke is centred on its path, so the path is moved in by half the width: for a rect at
    // x 10 and a width of 4 it runs at 12 and covers 10 to 14. The radius shrinks by the same half
    // to keep the outer corner on the rect's.
    const float h = width * 0.5f;
    painter.strokePolyline(
        roundedRectOutline(rect.x + h, rect.y + h, rect.width - width, rect.height - width,
                           std::max(radius - h, 0.0f), cornerSegments(radius)),
        width, color, true);
    batch.draw(mesh, nullptr, nullptr, key);
}

void dropShadow(GpuBatch& batch, const ui::PixelRect& rect, float radius, float scale,
                float opacity) {
    if (opacity <= 0.0f) {
        return;
    }
    const std::uint64_t key = rectKey(3, rect).add(radius).add(scale).add(opacity).value();
    if (batch.replay(key)) {
        return;
    }
    Mesh mesh;
    Painter painter(mesh);
    // Blur and downward offset grow with the UI scale: at scale 2 they are 32 and 12 pixels.
    // Opacity scales the strongest black, so 0.5 gives an alpha of 0.225.
    const float blur = 16.0f * scale;
    painter.softShadow(rect.x, rect.y + 6.0f * scale, rect.width, rect.height, radius, blur,
                       {0.0f, 0.0f, 0.0f, 0.45f * opacity});
    batch.draw(mesh, nullptr, nullptr, key);
}

ui::PixelRect drawButtonFace(GpuBatch& batch, const ui::PixelRect& rect, float radius, Color face,
                             float scale, bool pressed, bool raised) {
    // The lip stays in place while the face moves down over it. At scale 2 the lip is 10 and a
    // press sinks the face by 7, which leaves 3 showing. The lip reaches below rect by its full
    // height, so the layout needs room there.
    const float lip = kButtonLip * scale;
    const float sink = pressed ? lip * 0.7f : 0.0f;
    if (raised) {
        dropShadow(batch, {rect.x, rect.y + lip - sink, rect.width, rect.height}, radius, scale,
                   pressed ? 0.5f : 0.8f * face.a);
    }
    const ui::PixelRect lipRect{rect.x, rect.y + lip, rect.width, rect.height};
    fillRoundedRect(batch, lipRect, radius, darker(face, 0.68f));
    const ui::PixelRect faceRect{rect.x, rect.y + sink, rect.width, rect.height};
    fillRoundedRect(batch, faceRect, radius, face);
    // A faint highlight along the top edge gives the face some volume.
    const std::uint64_t key = rectKey(4, faceRect).add(radius).add(scale).add(face.a).value();
    // Only the face's alpha is in the key, as the highlight is white: a hover that changes the
    // colour alone replays it. This return must still give faceRect, which places the label.
    if (batch.replay(key)) {
        return faceRect;
    }
    // The band covers the rounded corners but at most half the height: a height of 60 with radius
    // 12 at scale 1 gives 14.
    const float band = std::min(rect.height * 0.5f, radius + 2.0f * scale);
    Mesh mesh;
    Painter painter(mesh);
    painter.fillConvex(
        roundedRectOutline(faceRect.x + 2.0f * scale, faceRect.y + 2.0f * scale,
                           faceRect.width - 4.0f * scale, band,
                           std::max(radius - 2.0f * scale, 0.0f), cornerSegments(radius)),
        {1.0f, 1.0f, 1.0f, 0.10f * face.a});
    batch.draw(mesh, nullptr, nullptr, key);
    return faceRect;
}

// A rect of 100 by 40 at the origin gives a square of side 40 at x 30, y 0.
ui::PixelRect fitSquare(const ui::PixelRect& rect) {
    const float side = std::min(rect.width, rect.height);
    return {rect.centerX() - side * 0.5f, rect.centerY() - side * 0.5f, side, side};
}

bool drawIconIn(GpuBatch& batch, std::string_view icon, const ui::PixelRect& square, Color color) {
    const std::uint64_t key = rectKey(5, square).add(icon).add(color).value();
    if (batch.replay(key)) {
        return true;  // kept only once it was drawn, so the icon is known
    }
    Mesh mesh;
    Painter painter(mesh);
    const Affine2 map{square.width, 0.0f, 0.0f, -square.height, square.centerX(), square.centerY()};
    // An unknown name returns before batch.draw, so no mesh is kept for it and later calls report
    // false again.
    if (!drawIcon(painter, icon, map, color)) {
        return false;
    }
    batch.draw(mesh, nullptr, nullptr, key);
    return true;
}

}  // namespace platform::desktop
