/*
 * Credits the registry's active car, not the collider that touched the pickup.
 */
#include "FuelRefill.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/VehicleRegistry.h"

void FuelRefill::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    auto* registry = engine().findObjectOfType<platform::VehicleRegistry>();
    platform::VehicleController* car = registry != nullptr ? registry->activePlayerVehicle() : nullptr;
    if (car != nullptr) {
        car->fuelTank = car->fuelTank + kFuelPickupAmount;
    }
    // Removal does not depend on the refill: with no registry or no active car the pickup is used
    // up all the same.
    engine().destroy(gameObject());
}
