// GameManager: the car's tuning from the saved ratings, the life bar and fuel monitoring.
#include "data/GameKeys.h"
#include "data/SavedValues.h"
#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleController.h"

namespace {
// Each rating point adds a tenth of the value: v + (v / 10) * r, in 32-bit floats.
float raised(float value, float rating) {
    return value + (value / 10.0f) * rating;
}
}  // namespace

void GameManager::Setting_Car_Parameters() {
    platform::VehicleController* c = car();
    if (c == nullptr) {
        return;
    }
    c->engineTorque = raised(c->engineTorque, readSavedFloat(engine(), SavedFloats::CarSpeed));
    c->brakeTorque = raised(c->brakeTorque, readSavedFloat(engine(), SavedFloats::CarBrake));
    c->maxSpeed = raised(c->maxSpeed, readSavedFloat(engine(), SavedFloats::CarMaxSpeed));
    // Read once for both: a full tank stays full, and a bad value is logged once.
    const float fuel = readSavedFloat(engine(), SavedFloats::CarFuelCapacity);
    c->fuelTankCapacity = raised(c->fuelTankCapacity, fuel);
    c->fuelTank = raised(c->fuelTank, fuel);
}

void GameManager::updateLifeBar() {
    if (Plife != nullptr) {
        Plife->setFill(playerLife);
    }
}

void GameManager::monitorFuel() {
    platform::VehicleController* c = car();
    if (c == nullptr) {
        return;
    }
    if (CarFuel != nullptr) {
        // A tank with no capacity shows empty rather than a fill divided by zero.
        CarFuel->setFill(c->fuelTankCapacity > 0.0f ? c->fuelTank / c->fuelTankCapacity : 0.0f);
    }
    if (c->fuelTank < 5.0f && !_levelCompleted && !sceneLoadStarted()) {
        Level_Fail();
    }
    const bool low = c->fuelTank < 100.0f;
    if (fuelAnimator != nullptr) {
        fuelAnimator->play(low ? "Fuel Low" : "Fuel Full");
    }
    // The warning is spelt out too, so it does not rest on the gauge's colour alone.
    if (fuelLowLabel != nullptr && fuelLowLabel->activeSelf() != low) {
        fuelLowLabel->setActive(low);
    }
}
