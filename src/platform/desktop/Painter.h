#pragma once
// Filled and stroked shapes into a Mesh, in window pixels, with soft edges.
//
// SDL_RenderGeometry draws hard-edged triangles; every fill here adds a thin ring around
// the shape that fades from its colour to transparent (the feather), which reads as
// anti-aliasing at 1 px and as a soft shadow at 10-20 px. Shapes are given as outlines
// (the generators below) so any affine map can be applied before filling.

#include <functional>
#include <vector>

#include "platform/software/Mesh.h"

namespace platform::desktop {

/// Segments for a full circle of the given radius in pixels: round at every size.
int circleSegments(float radiusPixels);

/// An ellipse outline (a circle when rx == ry), counter-clockwise in y-up terms.
std::vector<Vec2> ellipseOutline(Vec2 centre, float rx, float ry, int segments);
/// An arc of a circle from `startRadians` over `sweepRadians` (angle 0 along +x,
/// increasing towards +y), `segments` pieces, both ends included.
std::vector<Vec2> arcPoints(Vec2 centre, float radius, float startRadians, float sweepRadians,
                            int segments);
/// A rectangle with rounded corners; `radius` is clamped to half the shorter side.
std::vector<Vec2> roundedRectOutline(float x, float y, float width, float height, float radius,
                                     int cornerSegments);
std::vector<Vec2> transformed(const std::vector<Vec2>& points, const Affine2& map);

class Painter {
  public:
    explicit Painter(Mesh& out) : out_(out) {}

    /// Texture coordinates from pixel positions, for textured fills; without one every
    /// vertex gets (0, 0).
    void setUvMap(std::function<Vec2(Vec2)> map) { uvMap_ = std::move(map); }
    /// Width of the soft edge in pixels (1 by default; 0 for hard edges).
    void setFeather(float pixels) { feather_ = pixels; }
    float feather() const { return feather_; }

    /// A convex outline, either winding.
    void fillConvex(const std::vector<Vec2>& outline, Color color);
    /// A simple polygon, convex or not (ear clipping), either winding.
    void fillPolygon(const std::vector<Vec2>& outline, Color color);
    /// A polyline of the given width with round joins (and round caps when `roundCaps`).
    void strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed,
                        bool roundCaps = true);
    /// A soft shadow under a rounded rectangle: the rectangle in `color`, blurred by `blur`.
    void softShadow(float x, float y, float width, float height, float radius, float blur,
                    Color color);

  private:
    Vertex vertex(Vec2 p, Color c) const;
    void featherRing(const std::vector<Vec2>& outline, const std::vector<int>& ids, Color color);

    Mesh& out_;
    std::function<Vec2(Vec2)> uvMap_;
    float feather_ = 1.0f;
};

}  // namespace platform::desktop
