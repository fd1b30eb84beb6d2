/*
 * Plays a named state on the Animator of the component's own object, on request or at start when
 * an initial state is set; without an Animator it logs an error.
 */
#include "platform/AnimatorControl.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace platform {

void AnimatorControl::Play(const std::string& state) {
    Animator* animator = gameObject().getComponent<Animator>();
    if (animator == nullptr) {
        log::error("AnimatorControl on " + gameObject().path() +
                   " has no Animator on its object to play '" + state + "'");
        return;
    }
    animator->play(state);
}

void AnimatorControl::start() {
    if (!initialState.empty()) {
        Play(initialState);
    }
}

}  // namespace platform
