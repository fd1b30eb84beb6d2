/*
 * Draws the paths the car's left and right wheels will take at the present steer angle, from the
 * rear axle in reverse and from the front axle otherwise. update() decides visibility, direction
 * and colour, and place() hands each line the points from wheelPath(). Points are in the car's
 * frame, with z forwards and the origin midway between the axles.
 */
#include "vehicle/ParkingGuides.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "vehicle/VehicleController.h"

namespace platform {
namespace {

constexpr int kPoints = 16;
// Below this steer angle the arc is drawn straight (its radius would overflow).
constexpr float kStraightDegrees = 0.05f;

}  // namespace

std::vector<Vec3> wheelPath(Vec2 wheel, float wheelBase, float steerDegrees, float distance,
                            int count) {
    std::vector<Vec3> out;
    // At least two points, since the spacing below divides by count - 1.
    count = std::max(count, 2);
    out.reserve(static_cast<std::size_t>(count));
    const float rearAxle = -wheelBase * 0.5f;
    // The wheel relative to the rear axle's centre, which moves along the arc.
    const float wx = wheel.x;
    const float wz = wheel.y - rearAxle;
    const bool straight = std::fabs(steerDegrees) < kStraightDegrees || !(wheelBase > 0.0f);
    // The rear axle's centre follows a circle of radius wheelBase / tan(steer): at 45 degrees and
    // a 2.5 m wheel base the curvature is 0.4 and the radius 2.5 m. A negative distance runs the
    // same arc backwards.
    const float curvature = straight ? 0.0f : std::tan(steerDegrees * kDegToRad) / wheelBase;
    for (int i = 0; i < count; ++i) {
        const float s = distance * static_cast<float>(i) / static_cast<float>(count - 1);
        // Heading, clockwise from +z, and the rear axle's centre after s metres.
        const float heading = s * curvature;
        float px = 0.0f;
        float pz = s;
        if (!straight) {
            px = (1.0f - std::cos(heading)) / curvature;
            pz = std::sin(heading) / curvature;
        }
        const float cs = std::cos(heading);
        const float sn = std::sin(heading);
        // Turns the wheel's offset by the heading and adds it to the moved axle centre. At s = 0
        // this gives back the wheel's own position.
        out.push_back({px + wx * cs + wz * sn, 0.0f, rearAxle + pz - wx * sn + wz * cs});
    }
    return out;
}

VehicleController* ParkingGuides::car() const {
    if (vehicle != nullptr) {
        return vehicle;
    }
    const GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->getComponent<VehicleController>() : nullptr;
}

// car() is dereferenced below without a check, so shown must be false whenever there is no car;
// update() sees to that.
void ParkingGuides::place(GameObject* line, Vec2 wheel, float distance) {
    if (line == nullptr) {
        return;
    }
    line->setActive(shown);
    auto* renderer = line->getComponent<Renderer>();
    if (!shown || renderer == nullptr) {
        return;
    }
    const VehicleController& c = *car();
    renderer->points = wheelPath(wheel, c.wheelBase, c.steerAngle(), distance, kPoints);
    renderer->material = paint_;
}

void ParkingGuides::update() {
    const VehicleController* c = car();
    const Gear gear = c != nullptr ? c->gear() : Gear::Neutral;
    shown = aidsOn && c != nullptr && c->engineRunning() && gear != Gear::Neutral &&
            std::fabs(c->forwardSpeed()) < maxSpeed;
    reversing = gear == Gear::Reverse;
    // The lines still go through place() here, because that is what hides them.
    if (c == nullptr) {
        place(left, {}, 0.0f);
        place(right, {}, 0.0f);
        return;
    }
    const float halfTrack = c->trackWidth * 0.5f;
    // In reverse a 2.6 m wheel base puts the start at z = -1.3, and the negative distance leads
    // the path away behind the car.
    const float axle = (reversing ? -0.5f : 0.5f) * c->wheelBase;
    const float distance = reversing ? -length : length;
    // Made once and shared by both lines, so one colour change below serves the two.
    if (!ownPaint_) {
        ownPaint_ = std::make_unique<Material>("ParkingGuides");
        paint_ = ownPaint_.get();
    }
    paint_->color = reversing ? reverseColor : forwardColor;
    place(left, {-halfTrack, axle}, distance);
    place(right, {halfTrack, axle}, distance);
}

}  // namespace platform
