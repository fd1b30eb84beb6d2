/*
 * Ties the prop classes and their members to names in the type registry, using member pointers.
 * The strings are the names that data refers to, so they can't follow a renamed C++ member without
 * the data changing too.
 */
#include "props/PropTypes.h"
#include "platform/core/Assets.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "props/LookPickers.h"
#include "props/RandomMotion.h"
#include "props/SmallProps.h"
#include "props/Spinners.h"

void registerPropTypes(platform::TypeRegistry& r) {
    r.add<Rotate>("Rotate")
        .field("SpeedOfRotation", &Rotate::SpeedOfRotation)
        .field("Angles", &Rotate::Angles);
    // Both members are declared in Rotate, so &CarModelRotator::SpeedOfRotation has the type float
    // Rotate::*. The value type is therefore written out instead of being left to deduction.
    r.add<CarModelRotator>("CarModelRotator")
        .field<float>("SpeedOfRotation", &CarModelRotator::SpeedOfRotation)
        .field<platform::Vec3>("Angles", &CarModelRotator::Angles);
    // The members are private and reachable through the friend declaration in RandomMotion. Values
    // given to the increments or center are replaced in start(); the angles are kept as starting
    // phases.
    r.add<RandomMotion>("RandomMotion")
        .field("angleX", &RandomMotion::angleX)
        .field("angleY", &RandomMotion::angleY)
        .field("angleZ", &RandomMotion::angleZ)
        .field("incrementX", &RandomMotion::incrementX)
        .field("incrementY", &RandomMotion::incrementY)
        .field("incrementZ", &RandomMotion::incrementZ)
        .field("center", &RandomMotion::center);
    r.add<RandomTexture>("RandomTexture").field("All_Material", &RandomTexture::All_Material);
    r.add<SwapTexture>("SwapTexture")
        .field("material", &SwapTexture::material)
        .field("texture", &SwapTexture::texture)
        .op("ChangeTruckTexture", &SwapTexture::ChangeTruckTexture);
    r.add<indicator>("indicator").field("a", &indicator::a);
    r.add<ContactOffsetSetter>("ContactOffsetSetter")
        .field("contactOffset", &ContactOffsetSetter::contactOffset)
        .range(0, platform::PhysicsLimits::kMaxContactOffset)
        .field("col", &ContactOffsetSetter::col);
}
