/*
 * Builds the maps from the ground plane to the window. cameraView turns the first enabled camera's
 * position, heading and zoom into arguments for makeView, which composes the world-to-pixel map;
 * groundTransform and poseTransform place objects and bodies in the same x/z frame. Nothing is
 * kept between calls.
 */
#include "WorldView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Palette.h"
#include "platform/core/Rendering.h"

namespace platform::desktop {

CameraView makeView(Vec2 centre, float headingDegrees, float unitsHigh, int width, int height,
                    Color clear) {
    CameraView view;
    view.clearColor = clear;
    view.width = width;
    view.height = height;
    // A window 600 pixels high showing 30 units gets 20 pixels per unit. The floors avoid a zero
    // scale and a division by zero.
    view.pixelsPerUnit = static_cast<float>(std::max(height, 1)) / std::max(unitsHigh, 1e-3f);
    const float ppu = view.pixelsPerUnit;
    // Turn the world counter-clockwise by the heading so the heading points up, then flip
    // z to the screen's downward y.
    const float h = headingDegrees * kDegToRad;
    const float cs = std::cos(h);
    const float sn = std::sin(h);
    // The right-hand map applies first: the centre moves to the origin, then the world turns about
    // it. At heading 90, world +x becomes (0, 1), up.
    const Affine2 toView =
        Affine2{cs, sn, -sn, cs, 0, 0} * Affine2::translate(-centre.x, -centre.y);
    const Affine2 toScreen{
        ppu, 0, 0, -ppu, static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    view.worldToScreen = toScreen * toView;
    return view;
}

CameraView cameraView(const Engine& engine, int width, int height) {
    for (Camera* camera : engine.findObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        const GameObject& object = camera->gameObject();
        const Vec3 p = object.position();
        const float heading = camera->rotateWithObject ? object.rotation().yawDegrees() : 0.0f;
        // Zero, negative and not-a-number zooms become 0.001, so the division below cannot be by
        // zero.
        const float zoom = camera->zoom > 1e-3f ? camera->zoom : 1e-3f;
        return makeView(p.ground(), heading, camera->viewHeight / zoom, width, height,
                        camera->clearColor);
    }
    return makeView({0, 0}, 0.0f, 30.0f, width, height, palette::kBackground);
}

Affine2 groundTransform(const GameObject& object) {
    const Vec3 o = object.transformPoint({0, 0, 0});
    // Subtracting the origin's image cancels the translation and leaves the axis itself, scale
    // included.
    const Vec3 ex = object.transformPoint({1, 0, 0}) - o;
    const Vec3 ez = object.transformPoint({0, 0, 1}) - o;
    return {ex.x, ex.z, ez.x, ez.z, o.x, o.z};
}

Affine2 poseTransform(Vec2 position, float headingDegrees) {
    // Clockwise seen from above: local +z turns towards +x.
    const float h = headingDegrees * kDegToRad;
    const float cs = std::cos(h);
    const float sn = std::sin(h);
    return {cs, -sn, sn, cs, position.x, position.y};
}

}  // namespace platform::desktop
