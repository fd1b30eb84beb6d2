#pragma once
// Registers the boot, menu, garage and loading screens' behaviours by the names scene files use.
// Called once per engine by the game's registration, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerFrontendTypes(platform::TypeRegistry& registry);
