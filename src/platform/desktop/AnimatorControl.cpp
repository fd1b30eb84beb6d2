/*
 * Plays a named state on the Animator sharing this component's object, logging an error instead
 * when there is none.
 */
#include "platform/desktop/AnimatorControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ui.h"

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
    // An empty initialState leaves the animator untouched at start.
    if (!initialState.empty()) {
        Play(initialState);
    }
}

}  // namespace platform
