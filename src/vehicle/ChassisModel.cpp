#include "ChassisModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform::vehicle {
namespace {

// Enough passes for the two axles to agree at parking speeds; more change nothing visible.
constexpr int kPasses = 8;

struct Constraint {
    Vec2 direction;  // unit: the velocity along it is driven to zero
    Vec2 offset;     // where it acts, from the centre of mass
    float limit;     // largest impulse either way, N s
    float total = 0.0f;
};

void applyImpulse(ChassisBody& body, Vec2 direction, Vec2 offset, float impulse) {
    body.velocity.x += direction.x * impulse / body.mass;
    body.velocity.y += direction.y * impulse / body.mass;
    body.spin += cross(offset, direction) * impulse / body.inertia;
}

void solve(ChassisBody& body, Constraint& c) {
    const float arm = cross(c.offset, c.direction);
    const float effective = 1.0f / body.mass + arm * arm / body.inertia;
    const float speed = dot(pointVelocity(body, c.offset), c.direction);
    const float wanted = std::clamp(c.total - speed / effective, -c.limit, c.limit);
    const float impulse = wanted - c.total;
    c.total = wanted;
    applyImpulse(body, c.direction, c.offset, impulse);
}

// What a pass of the solver reads and writes besides the constraints' fixed parts, as bits.
using PassState = std::array<std::uint32_t, 7>;

PassState passState(const ChassisBody& body, const std::array<Constraint, 4>& constraints) {
    return {std::bit_cast<std::uint32_t>(body.velocity.x),
            std::bit_cast<std::uint32_t>(body.velocity.y),
            std::bit_cast<std::uint32_t>(body.spin),
            std::bit_cast<std::uint32_t>(constraints[0].total),
            std::bit_cast<std::uint32_t>(constraints[1].total),
            std::bit_cast<std::uint32_t>(constraints[2].total),
            std::bit_cast<std::uint32_t>(constraints[3].total)};
}

Vec2 rightOf(Vec2 forward) {
    return {forward.y, -forward.x};
}

}  // namespace

Vec2 turnedClockwise(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

void stepChassis(ChassisBody& body, const ChassisForces& forces, float dt) {
    if (!(dt > 0.0f) || !(body.mass > 0.0f) || !(body.inertia > 0.0f)) {
        return;
    }
    const Vec2 forward = body.forward;
    const Vec2 push{forward.x * forces.drive * dt, forward.y * forces.drive * dt};
    const float pushLength = std::sqrt(dot(push, push));
    if (pushLength > 0.0f) {
        applyImpulse(body, {push.x / pushLength, push.y / pushLength}, body.rearAxle, pushLength);
    }

    // Drag takes at most the speed there is.
    const float speed = std::sqrt(dot(body.velocity, body.velocity));
    if (speed > 0.0f && forces.drag > 0.0f) {
        const float loss = std::min(speed, forces.drag * speed * speed / body.mass * dt);
        body.velocity.x -= body.velocity.x / speed * loss;
        body.velocity.y -= body.velocity.y / speed * loss;
    }

    const Vec2 wheelForward = turnedClockwise(forward, forces.steer);
    std::array<Constraint, 4> constraints{{
        {rightOf(wheelForward), body.frontAxle, std::max(0.0f, forces.frontGrip) * dt},
        {rightOf(forward), body.rearAxle, std::max(0.0f, forces.rearGrip) * dt},
        {wheelForward, body.frontAxle, std::max(0.0f, forces.frontRolling) * dt},
        {forward, body.rearAxle, std::max(0.0f, forces.rearRolling) * dt},
    }};
    // A pass depends on nothing but the velocity, the spin and the impulses so far, so once
    // one leaves all of them as they were, bit for bit, so would every later one: the rest
    // are left out, with the same result as running them (a level driven with little
    // steering stops after five or six passes on most steps).
    PassState before = passState(body, constraints);
    for (int pass = 0; pass < kPasses; ++pass) {
        for (Constraint& c : constraints) {
            solve(body, c);
        }
        const PassState after = passState(body, constraints);
        if (after == before) {
            break;
        }
        before = after;
    }
}

}  // namespace platform::vehicle
