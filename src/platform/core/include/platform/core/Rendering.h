#pragma once
// World drawing: shapes with materials, sprites and the camera. The headless engine keeps
// these as data; the desktop renderer draws them top-down over the ground plane.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Material;

/// A filled shape in the object's local x/z plane, drawn with a material.
class Renderer : public Component {
  public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Polygon, Line, Marking };
    Shape shape = Shape::Rectangle;
    Vec3 size{1, 0, 1};         // width (x) and depth (z); circles use size.x as diameter
    float cornerRadius = 0.2f;  // rounded rectangles
    std::vector<Vec3> points;   // polygon or line points, local x/z
    float lineWidth = 0.15f;    // lines and markings
    int layer = 0;              // ground 0, markings 1, props 2, cars 3, ...
    const Material* material = nullptr;
};

/// A flat coloured sprite (signs, markers, lights).
class SpriteRenderer : public Component {
  public:
    Color color{1, 1, 1, 1};
    Vec3 size{1, 0, 1};
    std::string icon;
    int layer = 4;
};

/// The camera over the ground plane: its object's x/z is the view centre, its yaw the
/// view's up direction when rotateWithTarget is set.
class Camera : public Component {
  public:
    float viewHeight = 30.0f;  // world units visible vertically at zoom 1
    float zoom = 1.0f;
    Color clearColor{0.10f, 0.12f, 0.16f, 1};
    bool rotateWithObject = false;
};

}  // namespace platform
