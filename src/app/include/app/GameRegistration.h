#pragma once
// The game's one registration call: every behaviour and record of the game, by the names
// scene files use. The launcher calls it once per engine, before any scene loads.

namespace platform {
class TypeRegistry;
}

void registerGameBehaviours(platform::TypeRegistry& registry);
