#pragma once
// What the player's car is doing, shown so it reads at a glance: the gear in force on the
// gear selector and as a letter on the head-up display, the engine's state on the engine
// control, the speed in km/h, and a hint when the throttle is held in neutral.
//
// The engine control says what a press will do: startLabel while the engine is off (a
// press starts it), then startingLabel and runningLabel while it starts and runs, when
// it cannot be pressed, so a press never does something the label does not say (such as
// selecting neutral under way).
//
// Every shown value is also a field (gearShown, engineShown, speedShown,
// neutralHintShown), so scripts and tests read what the player sees. With no active
// player vehicle nothing changes.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class GameObject;
class Text;

class VehicleDashboard : public Behaviour {
  public:
    /// The engine control (a Button), labelled for the engine's state.
    GameObject* engineButton = nullptr;
    std::string startLabel = "Start engine";
    std::string startingLabel = "Starting\u2026";
    std::string runningLabel = "Engine on";
    /// The gear selector's buttons: the one of the gear in force is selected.
    GameObject* driveButton = nullptr;
    GameObject* neutralButton = nullptr;
    GameObject* reverseButton = nullptr;
    /// The gear's letter on the head-up display.
    Text* gearText = nullptr;
    /// The speed, as "NN km/h".
    Text* speedText = nullptr;
    /// Shown once the throttle has been held in neutral, engine on, for neutralHintDelay;
    /// it stays until a gear is selected or the engine stops.
    GameObject* neutralHint = nullptr;
    float neutralHintDelay = 1.0f;  ///< s of game time

    // --- What is shown (written every frame) --------------------------------------------
    std::string gearShown;    ///< "D", "N" or "R"
    std::string engineShown;  ///< "off", "starting" or "running"
    int speedShown = 0;       ///< km/h, rounded, either direction
    bool neutralHintShown = false;

    void update() override;

  private:
    float throttleInNeutral_ = 0.0f;  // s the throttle has been held in neutral
};

}  // namespace platform
