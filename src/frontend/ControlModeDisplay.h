#pragma once
// Shows the saved control mode on the toggles of its object's children when the scene
// opens: child i's toggle is on when the saved GameController is i. The menu's own
// controller leaves its toggles as the scene placed them; this puts the saved choice there.

#include "platform/core/Component.h"

class ControlModeDisplay : public platform::Behaviour {
  public:
    void start() override;
};
