#pragma once
// The parking aids switch of the driving scene: reads the saved key ParkingAids (on unless
// it is 0) when created, hands the choice to every ParkingGuides and ProximityBeep each
// frame, and shows it on its button. ToggleParkingAids, bound to that button (and its
// keyboard key), turns the aids on or off and saves the choice.

#include "platform/core/Component.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class ParkingAids : public platform::Behaviour {
  public:
    /// The button that toggles the aids; its colour shows the state.
    platform::Button* button = nullptr;
    /// Its caption: "Aids on" or "Aids off".
    platform::Text* label = nullptr;
    /// Read-only: the aids are on.
    bool aidsOn = true;

    void ToggleParkingAids();

    void awake() override;
    void update() override;
};
