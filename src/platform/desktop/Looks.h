#pragma once
// How an Animator's current state changes what its object draws: the state's tint, and
// for a pulsing state a steady blink (1.5 per second, down to a third of the opacity)
// timed from when the state was entered, so it always starts fully visible.

#include "platform/core/Math.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace platform::desktop {

/// The tint of the animator's current look now; white when its state names no look.
Color lookTint(const Animator& animator);

/// The tint from the nearest enabled Animator on the object or an ancestor; white if none.
Color inheritedTint(const GameObject& object);

}  // namespace platform::desktop
