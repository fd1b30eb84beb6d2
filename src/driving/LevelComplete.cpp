/*
 * Decides whether the player's car is parked in the bay. Trigger enter and exit events keep one
 * flag per wheel, and each stay event combines the four flags with the gear and the speed into
 * levleComplete, which GameManager polls to end the level.
 */
#include "driving/LevelComplete.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace {
// A car still rolling through the bay in neutral has not parked.
constexpr float kParkedBelowKmh = 1.0f;

// Only ground speed counts; vertical movement is left out. The factor 3.6 turns metres per second
// into km/h: 0.2 m/s is 0.72 and passes, 0.3 m/s is 1.08 and does not. A car without a body counts
// as standing.
bool standing(const platform::VehicleController& car) {
    const platform::RigidBody* body = car.rigidBody();
    if (body == nullptr) {
        return true;
    }
    const platform::Vec3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f < kParkedBelowKmh;
}
}  // namespace

void LevelComplete::start() {
    LFTyer = RFTyer = LRTyer = RRTyer = false;
    levleComplete = false;
}

void LevelComplete::setWheelFlags(const platform::GameObject& collider, bool inside) {
    if (collider.compareTag("LFTyer")) {
        LFTyer = inside;
    }
    if (collider.compareTag("RFTyer")) {
        RFTyer = inside;
    }
    if (collider.compareTag("LRTyer")) {
        LRTyer = inside;
    }
    if (collider.compareTag("RRTyer")) {
        RRTyer = inside;
    }
}

void LevelComplete::onTriggerEnter(platform::Collider& other) {
    setWheelFlags(other.gameObject(), true);
}

void LevelComplete::onTriggerExit(platform::Collider& other) {
    setWheelFlags(other.gameObject(), false);
}

void LevelComplete::onTriggerStay(platform::Collider&) {
    VehicleIsInTheColider();
}

void LevelComplete::VehicleIsInTheColider() {
    if (LFTyer && RFTyer && LRTyer && RRTyer) {
        const platform::VehicleController* car =
            _VehicleRegistry != nullptr ? _VehicleRegistry->activePlayerVehicle() : nullptr;
        // Assigned anew on each stay event and not latched, so rolling off or leaving neutral
        // takes the result back.
        levleComplete = car != nullptr && car->neutralGear && standing(*car);
    } else {
        levleComplete = false;
    }
}

void LevelComplete::variableResat() {
    LFTyer = RFTyer = LRTyer = RRTyer = false;
}
