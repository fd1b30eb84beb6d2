#pragma once
// Registers the driving scene's controller, goal, hazards and pickups by the names scene files use.
// Called once per engine by the game's registration, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerDrivingTypes(platform::TypeRegistry& registry);
