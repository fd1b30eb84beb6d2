#pragma once
// The mass properties Box2D gave a rigid body: what the driving model needs to push the
// body the way Box2D itself would.

#include <optional>

#include "platform/core/Math.h"

namespace platform {
class RigidBody;
}

namespace platform::vehicle {

struct BodyMass {
    float mass = 0.0f;     ///< kg
    float inertia = 0.0f;  ///< kg m^2 about the centre of mass
    Vec2 center{};         ///< centre of mass in the ground plane (world x, z)
};

/// The body's mass, inertia and centre; nothing while it is not in the physics world or
/// is not dynamic.
std::optional<BodyMass> bodyMassOf(const RigidBody& body);

}  // namespace platform::vehicle
