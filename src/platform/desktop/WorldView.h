#pragma once
// From the ground plane to the window: the camera's view and each object's placement on
// the ground. Pure functions, shared by the world renderer and the pose interpolator.
//
// The world is y-up and seen from above: world x is screen right, world z screen up. The
// active camera (the first enabled Camera on an active object) puts its object's x/z at
// the window's centre and shows viewHeight / zoom world units from the bottom of the
// window to the top; with rotateWithObject its object's heading points up the screen.
// Without a camera the view is centred on the origin, 30 units high.

#include "platform/core/Math.h"
#include "platform/software/Mesh.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace platform::desktop {

struct CameraView {
    Affine2 worldToScreen;  // world (x, z) -> window pixels
    float pixelsPerUnit = 1.0f;
    Color clearColor;
    int width = 0;  // the window, pixels
    int height = 0;
};

CameraView cameraView(const Engine& engine, int width, int height);

/// The camera view for a centre, a heading (degrees clockwise from +z; 0 keeps +z up)
/// and a height in world units.
CameraView makeView(Vec2 centre, float headingDegrees, float unitsHigh, int width, int height,
                    Color clear);

/// The object's local x/z plane in world x/z: its position, heading and scale along the
/// parent chain, projected onto the ground.
Affine2 groundTransform(const GameObject& object);

/// A pose on the ground (position and heading in degrees clockwise from +z) as a map from
/// the body's frame to the world.
Affine2 poseTransform(Vec2 position, float headingDegrees);

}  // namespace platform::desktop
