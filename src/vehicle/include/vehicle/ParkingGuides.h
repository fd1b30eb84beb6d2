#pragma once
// Parking guide lines: a behaviour on an object placed at the car's centre (a child of the
// car) that shows where the car's wheels will go with the current steering.
//
// In drive the lines run ahead from the front wheels, in reverse back from the rear
// wheels, each along the arc the wheel follows at the current steer angle for `length`
// metres of travel (the car turning about its rear axle, as the driving model steers). They
// show while aidsOn is set, the engine runs, a drive gear is selected and the car is
// slower than maxSpeed; otherwise the two line objects are hidden. The lines are the Line
// renderers on the `left` and `right` objects, whose points this rewrites each frame in
// their own frame (they are expected to sit at this object's origin, unturned), in
// forwardColor or reverseColor.

#include <memory>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class GameObject;
class VehicleController;

/// Points along the path of a wheel at `wheel` (x right, z forward, in the car's frame,
/// whose rear axle lies at z = -wheelBase / 2) when the car travels `distance` metres
/// (negative: backwards) with its front wheels at `steerDegrees` (positive right), in the
/// car's frame as it stands now. `count` points, evenly spaced, the first at the wheel.
std::vector<Vec3> wheelPath(Vec2 wheel, float wheelBase, float steerDegrees, float distance,
                            int count);

class ParkingGuides : public Behaviour {
  public:
    /// The car; null takes the VehicleController of this object's parent.
    VehicleController* vehicle = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    float length = 5.0f;     ///< m of travel the lines show
    float maxSpeed = 20.0f;  ///< km/h; faster, the lines hide
    Color forwardColor{0.49f, 0.86f, 1.0f, 0.85f};
    Color reverseColor{1.0f, 0.6f, 0.29f, 0.9f};
    /// Whether the player wants parking aids (the game sets it from its setting).
    bool aidsOn = true;
    /// Read-only: the lines are on screen now.
    bool shown = false;
    /// Read-only: the lines run backwards (reverse is selected).
    bool reversing = false;

    void update() override;

  private:
    VehicleController* car() const;
    void place(GameObject* line, Vec2 wheel, float distance);

    // The lines' paint, owned here so the car needs no asset table.
    Material* paint_ = nullptr;
    std::unique_ptr<Material> ownPaint_;
};

}  // namespace platform
