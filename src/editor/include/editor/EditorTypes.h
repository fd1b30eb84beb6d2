#pragma once
// Registers the level editor's behaviours with the type registry, by the names the scene
// files use.

namespace platform {
class TypeRegistry;
}

void registerEditorTypes(platform::TypeRegistry& registry);
