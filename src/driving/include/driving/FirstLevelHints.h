#pragma once
// Hints that walk a new player through a first level: start the engine, select D, drive
// to the bay, stop, select N. Each shows while its step is the one to do and goes away
// once it is done; the step is read afresh every frame from the car and the parking zone,
// so a stalled engine or a car that leaves the bay brings back the step it needs.
//
// Hints show on the first `levelsWithHints` levels only, and only until the level has
// been won once (the saved progress has passed it), on a level neither won nor lost yet.
// The words follow the device the player used last: keys, pad buttons, or the on-screen
// controls for mouse and touch.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
class BindingHintText;
}  // namespace platform

class GameManager;

class FirstLevelHints : public platform::Behaviour {
  public:
    GameManager* _GameManager = nullptr;
    /// The panel shown while a hint is up, and its text.
    platform::GameObject* hintPanel = nullptr;
    platform::BindingHintText* hintText = nullptr;
    /// Another hint that speaks first: while it is shown, this one stays hidden.
    platform::GameObject* yieldTo = nullptr;
    int levelsWithHints = 2;
    /// One text per step, in step order, for keyboard, pad and on-screen players; an action
    /// id in braces ("{Throttle}") reads as what the player bound to it (BindingHints.h).
    std::vector<std::string> keyTexts;
    std::vector<std::string> padTexts;
    std::vector<std::string> touchTexts;

    // --- What is shown (written every frame) --------------------------------------------
    /// "startEngine", "selectDrive", "driveToBay", "stop", "selectNeutral", or "" for none.
    std::string hintStep;
    bool hintShown = false;

    void update() override;

  private:
    /// The step the player is on, as an index into the texts, or -1 when none is due.
    int currentStep() const;
};
