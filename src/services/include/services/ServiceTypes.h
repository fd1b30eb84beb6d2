#pragma once
// Registers the audio and advertising facades by the names scene files use.
// Called once per engine by the game's registration, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerServiceTypes(platform::TypeRegistry& registry);
