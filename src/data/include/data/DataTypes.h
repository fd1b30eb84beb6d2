#pragma once
// Registers the catalogue records and the data holders by the names scene files use.
// Called once per engine by the game's registration, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerDataTypes(platform::TypeRegistry& registry);
