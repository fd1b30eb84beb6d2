/*
 * Works out which step a new player should take next and shows the hint for it. update derives the
 * step afresh from the game, the car and the wheels, so no progress is stored and switching the
 * engine off brings the first hint back. The step then picks a text from the list for the last
 * used device.
 */
#include "driving/FirstLevelHints.h"

#include <cmath>

#include "data/GameKeys.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "platform/core/BindingHints.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleController.h"

namespace {

// The values index kStepNames and the text lists, so all must share this order.
enum Step { StartEngine, SelectDrive, DriveToBay, Stop, SelectNeutral };
constexpr const char* kStepNames[] = {"startEngine", "selectDrive", "driveToBay", "stop",
                                      "selectNeutral"};

// The parking zone's "standing" reads below this speed.
constexpr float kStandingKmh = 1.0f;

bool allWheelsIn(const LevelComplete* zone) {
    return zone != nullptr && zone->allWheelsInside();
}

}  // namespace

int FirstLevelHints::currentStep() const {
    const GameManager* gm = _GameManager;
    if (gm == nullptr || gm->playedLevelIndex() >= levelsWithHints || gm->_levelCompleted ||
        gm->_levelFailed || gm->sceneLoadStarted()) {
        return -1;
    }
    // The level was won once: progress has been saved past it.
    if (engine().prefs().getInt(GameKeys::LevelCompletedByPlayer, 0) > gm->playedLevelIndex()) {
        // A saved 1 ends the hints for level 0, while level 1 still gets them.
        return -1;
    }
    const platform::VehicleController* car = gm->car();
    if (car == nullptr) {
        return -1;
    }
    if (car->engineState() == platform::EngineState::Off) {
        return StartEngine;
    }
    const platform::Gear gear = car->gear();
    if (!allWheelsIn(gm->_levelComplete)) {
        return gear == platform::Gear::Neutral ? SelectDrive : DriveToBay;
    }
    // Reversing gives a negative speed and counts as moving too.
    if (std::fabs(car->forwardSpeed()) >= kStandingKmh) {
        return Stop;
    }
    return gear == platform::Gear::Neutral ? -1 : SelectNeutral;
}

void FirstLevelHints::update() {
    const int step = currentStep();
    hintStep = step >= 0 ? kStepNames[step] : "";
    const platform::InputDevice device = platform::inputState().lastDevice;
    const std::vector<std::string>* texts = &keyTexts;
    if (device == platform::InputDevice::Pad) {
        texts = &padTexts;
    } else if (platform::isPointerDevice(device)) {
        texts = &touchTexts;
    }
    // A pad or touch list too short for this step gives way to the key texts, which may be short
    // as well, hence the size check below.
    if (step >= 0 && static_cast<std::size_t>(step) >= texts->size()) {
        texts = &keyTexts;
    }
    const bool otherSpeaks = yieldTo != nullptr && yieldTo->activeInHierarchy();
    const bool hasText =
        step >= 0 && static_cast<std::size_t>(step) < texts->size() && !otherSpeaks;
    if (hintText != nullptr && hasText) {
        // The words name the player's own controls: "{StartEngine}" reads as the key bound.
        hintText->hint = (*texts)[static_cast<std::size_t>(step)];
        hintText->pad = device == platform::InputDevice::Pad;
    }
    // Switches the panel only on a change.
    if (hintPanel != nullptr && hintPanel->activeSelf() != hasText) {
        hintPanel->setActive(hasText);
    }
    // A panel under an inactive parent does not count as shown.
    hintShown = hasText && (hintPanel == nullptr || hintPanel->activeInHierarchy());
}
