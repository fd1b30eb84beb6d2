#pragma once
// Lets scene content choose an Animator's state: the state to enter when the scene starts,
// and an operation buttons can bind to. (The Animator itself offers no operation, so
// without this only code could change its state.)
//
// Scene type "AnimatorControl", registered by registerDesktopTypes():
//   fields      initialState (string; empty enters none)
//   operations  Play (string: the state to enter)
// It drives the Animator on its own object; without one, Play logs an error.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class AnimatorControl : public Behaviour {
  public:
    std::string initialState;

    void Play(const std::string& state);
    void start() override;
};

}  // namespace platform
