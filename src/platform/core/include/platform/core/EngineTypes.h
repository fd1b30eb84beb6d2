#pragma once
// The engine's own component types, as scene files name them.
//
// registerEngineTypes() adds each type below to a registry with the fields a scene file
// may set (see docs/content-format.md for the value formats):
//
//   UiRect          anchorMin, anchorMax, pivot, offset, size ([x, y]); layer,
//                   blocksInput, background, cornerRadius
//   Text            text, fontSize, color, align ("left", "center", "right"), bold
//   Image           sprite (a sprite asset), color, fillMethod ("horizontal", "radial"),
//                   fill (0..1)
//   Button          interactable, bindings, label, key, padButton, color
//   Toggle          interactable, bindings, label, key, padButton, isOn
//   Animator        states (a list of {"name", "tint", "pulse"}); currentState (read only)
//   Renderer        shape ("rectangle", "roundedRectangle", "circle", "polygon", "line",
//                   "marking"), size, cornerRadius, points, lineWidth, layer, material
//   SpriteRenderer  color, size, icon, layer
//   Camera          viewHeight, zoom, clearColor, rotateWithObject
//   RigidBody       bodyType ("static", "kinematic", "dynamic"), mass, linearDamping,
//                   angularDamping, bullet
//   BoxCollider     isTrigger, center, size, friction, restitution, density, contactOffset
//   CircleCollider  isTrigger, center, radius, friction, restitution, density,
//                   contactOffset
//
// The animator's state look is registered as the record "AnimatorState". The engine
// calls this when it is constructed; the game registers its behaviours after it.

#include "platform/core/EngineCodecs.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void registerEngineTypes(TypeRegistry& types);

}  // namespace platform
