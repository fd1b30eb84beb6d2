#pragma once
// The scene's vehicle registry: one per scene, on any object (scenes name it
// "VehicleRegistry"). Game behaviours reference it from content and ask it for the car the
// player drives.

#include "platform/core/Component.h"

namespace platform {

class Engine;
class VehicleController;

class VehicleRegistry : public Behaviour {
  public:
    /// The player's car: the first VehicleController, in creation order, that is marked
    /// isPlayer, enabled and on an object active in the hierarchy; null when there is
    /// none. Looked up on every call, so it is the car the game activated a moment ago,
    /// even before that car has awoken or started.
    VehicleController* activePlayerVehicle() const;

    /// The same lookup over a whole engine, for code with no registry at hand (the
    /// controllers themselves, the camera, the automation driver).
    static VehicleController* findActivePlayerVehicle(const Engine& engine);
};

}  // namespace platform
