#pragma once
// The way to the bay: a behaviour on a UI object of the gameplay screen that, while the
// bay is out of sight, puts `pointer` at the screen's edge in the bay's direction, turns
// its `arrow` image towards the bay and writes the car's distance to the bay in metres
// on `label` ("24 m"). While the bay is in sight the pointer is hidden.
//
// Out of sight means the bay's centre lies outside the view of the camera object
// `camera` (its Camera's view height and zoom, on the 1280 x 720 reference canvas) less
// `insetTop` reference pixels under the header and `margin` at every edge. The pointer
// sits on that inner edge, on the line from the middle of the view below the header to
// the bay. The pointer's UiRect is anchored at the canvas centre; its offset is rewritten.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Image;
class Text;
class VehicleRegistry;
}  // namespace platform

/// Where a pointer at the edge of a view goes, on the reference canvas with y up and the
/// origin at its centre.
struct EdgePointer {
    bool offScreen = false;
    platform::Vec2 position{};  ///< reference pixels from the canvas centre, y up
    float rotation = 0.0f;      ///< degrees clockwise on screen from pointing right
};

/// The pointer for a target `target` reference pixels from the canvas centre (y up) on a
/// `width` x `height` canvas whose top `insetTop` is covered, kept `margin` inside.
EdgePointer edgePointer(platform::Vec2 target, float width, float height, float insetTop,
                        float margin);

class BayPointer : public platform::Behaviour {
  public:
    platform::GameObject* bay = nullptr;
    platform::GameObject* camera = nullptr;
    platform::VehicleRegistry* _VehicleRegistry = nullptr;
    platform::GameObject* pointer = nullptr;
    platform::Image* arrow = nullptr;
    platform::Text* label = nullptr;
    float insetTop = 144.0f;  ///< reference pixels
    float margin = 64.0f;     ///< reference pixels
    /// Read-only: the pointer is on screen.
    bool shown = false;
    /// Read-only: metres from the car to the bay's centre, on the ground.
    float distance = 0.0f;
    /// Read-only: the arrow's direction, degrees clockwise on screen from pointing right.
    float direction = 0.0f;

    void update() override;
};
