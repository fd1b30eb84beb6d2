#include "BodyMass.h"

#include <box2d/box2d.h>

#include "platform/core/Physics.h"

namespace platform::vehicle {

std::optional<BodyMass> bodyMassOf(const RigidBody& body) {
    const b2Body* b = body.body();
    if (b == nullptr || b->GetType() != b2_dynamicBody || !(b->GetMass() > 0.0f)) {
        return std::nullopt;
    }
    // Box2D reports the inertia about the body's origin; the model turns about the centre.
    const b2Vec2 local = b->GetLocalCenter();
    const float central = b->GetInertia() - b->GetMass() * b2Dot(local, local);
    const b2Vec2 center = b->GetWorldCenter();
    return BodyMass{b->GetMass(), central > 0.0f ? central : b->GetInertia(), {center.x, center.y}};
}

}  // namespace platform::vehicle
