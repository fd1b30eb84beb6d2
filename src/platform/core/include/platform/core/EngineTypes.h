#pragma once
// The engine's own component types, as scene files name them.
//
// registerEngineTypes() adds each type (UiRect, Text, Image, Button, Toggle, Animator,
// Renderer, SpriteRenderer, Camera, RigidBody, BoxCollider, CircleCollider) to a registry
// with the fields a scene file may set, and the animator's state look as the record
// "AnimatorState". The engine calls it when it is constructed; the game registers its
// behaviours after it. docs/content-format.md lists every field and its format.

#include "platform/core/EngineCodecs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void registerEngineTypes(TypeRegistry& types);

}  // namespace platform
