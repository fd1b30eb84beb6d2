/*
 * Works out the tint an Animator gives to drawn things: inheritedTint() finds the animator that
 * applies and lookTint() turns its current look into a colour.
 */
#include "Looks.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Palette.h"
#include "platform/core/Ui.h"

namespace platform::desktop {

Color lookTint(const Animator& animator) {
    const Animator::StateLook* look = animator.currentLook();
    if (look == nullptr) {
        return {1, 1, 1, 1};
    }
    Color tint = palette::shown(look->tint);
    if (look->pulse) {
        constexpr double kRate = 1.5;
        const double t = animator.engine().time() - animator.stateSince();
        const float wave =
            static_cast<float>(0.5 + 0.5 * std::cos(2.0 * 3.14159265358979 * kRate * t));
        // The wave is 1 on entry and 0 a third of a second later, so opacity swings between the
        // look's own alpha and 0.33 of it.
        tint.a *= 0.33f + 0.67f * wave;
    }
    return tint;
}

Color inheritedTint(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        const Animator* a = o->getComponent<Animator>();
        // A disabled animator is passed over and the search goes on upwards.
        if (a != nullptr && a->enabled()) {
            return lookTint(*a);
        }
    }
    return {1, 1, 1, 1};
}

}  // namespace platform::desktop
