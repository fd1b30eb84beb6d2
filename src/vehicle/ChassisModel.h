#pragma once
// The car's body in the ground plane for one physics step: the forces of the wheels and
// the air, and the grip that keeps each axle rolling along its wheels. Pure arithmetic on
// plain values, so the controller and the tests share one model.
//
// Vectors are ground-plane (x, z) pairs. Angles and spin count counter-clockwise seen from
// above (Box2D's sense); the steer angle counts clockwise (to the right), as the player
// sees it. docs/vehicle.md describes how a step solves the axles' constraints.

#include "platform/core/Math.h"

namespace platform::vehicle {

inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
/// The z of the 3D cross product: positive when b is counter-clockwise of a.
inline float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
/// v turned clockwise (seen from above) by `radians`.
Vec2 turnedClockwise(Vec2 v, float radians);

/// The body as the model sees it.
struct ChassisBody {
    float mass = 1.0f;     ///< kg
    float inertia = 1.0f;  ///< kg m^2 about the centre of mass
    Vec2 velocity{};       ///< of the centre of mass, m/s
    float spin = 0.0f;     ///< rad/s, counter-clockwise
    Vec2 forward{0, 1};    ///< unit
    Vec2 frontAxle{};      ///< centre of the front axle, from the centre of mass
    Vec2 rearAxle{};       ///< centre of the rear axle, from the centre of mass
};

/// What acts on the body during one step.
struct ChassisForces {
    float drive = 0.0f;         ///< N along forward (negative: backwards), at the rear axle
    float steer = 0.0f;         ///< front wheels' angle, radians, clockwise positive
    float frontGrip = 0.0f;     ///< largest sideways force of the front axle, N
    float rearGrip = 0.0f;      ///< ... of the rear axle
    float frontRolling = 0.0f;  ///< largest force against the front axle's rolling, N
    float rearRolling = 0.0f;   ///< ... against the rear axle's rolling
    float drag = 0.0f;          ///< N per (m/s)^2 on the body
};

/// Advances the body's velocity and spin by one step of dt seconds.
void stepChassis(ChassisBody& body, const ChassisForces& forces, float dt);

/// Velocity of a point at `offset` from the centre of mass.
inline Vec2 pointVelocity(const ChassisBody& body, Vec2 offset) {
    return {body.velocity.x - body.spin * offset.y, body.velocity.y + body.spin * offset.x};
}

}  // namespace platform::vehicle
