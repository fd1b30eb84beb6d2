/*
 * Tops up the active player car by a fixed amount when a Player collider enters, then plays a
 * sound and removes the pickup.
 */
#include "driving/FuelRefill.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "services/AudioController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

void FuelRefill::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    auto* registry = engine().findObjectOfType<platform::VehicleRegistry>();
    platform::VehicleController* car =
        registry != nullptr ? registry->activePlayerVehicle() : nullptr;
    // Without a car the pickup is still used up.
    if (car != nullptr) {
        car->fuelTank = car->fuelTank + kFuelPickupAmount;
    }
    playMomentSound("fuel");
    engine().destroy(gameObject());
}
