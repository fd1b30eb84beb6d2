#pragma once
// The game's one registration call: every behaviour and record of the game, by the names
// scene files use. The launcher calls it once per engine, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerGameBehaviours(platform::TypeRegistry& registry);

// Per folder, called by registerGameBehaviours.
void registerDataTypes(platform::TypeRegistry& registry);
void registerServiceTypes(platform::TypeRegistry& registry);
void registerDrivingTypes(platform::TypeRegistry& registry);
void registerFrontendTypes(platform::TypeRegistry& registry);
void registerPropTypes(platform::TypeRegistry& registry);
