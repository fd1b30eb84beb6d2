#include "vehicle/VehicleRegistry.h"

#include "platform/core/Engine.h"
#include "vehicle/VehicleController.h"

namespace platform {

VehicleController* VehicleRegistry::activePlayerVehicle() const {
    return findActivePlayerVehicle(engine());
}

VehicleController* VehicleRegistry::findActivePlayerVehicle(const Engine& engine) {
    // The lookup already skips cars on inactive objects; disabled ones drive nothing.
    return engine.findObjectOfType<VehicleController>(
        [](const VehicleController& car) { return car.isPlayer && car.enabled(); });
}

}  // namespace platform
