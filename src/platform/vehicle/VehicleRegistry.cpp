#include "platform/VehicleRegistry.h"

#include "platform/Engine.h"
#include "platform/VehicleController.h"

namespace platform {

VehicleController* VehicleRegistry::activePlayerVehicle() const {
    return findActivePlayerVehicle(engine());
}

VehicleController* VehicleRegistry::findActivePlayerVehicle(const Engine& engine) {
    // findObjectsOfType already skips cars on inactive objects; disabled ones drive nothing.
    for (VehicleController* car : engine.findObjectsOfType<VehicleController>()) {
        if (car->isPlayer && car->enabled()) {
            return car;
        }
    }
    return nullptr;
}

}  // namespace platform
