#pragma once
// Registers the ambient props by the names scene files use.
// Called once per engine by the game's registration, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerPropTypes(platform::TypeRegistry& registry);
