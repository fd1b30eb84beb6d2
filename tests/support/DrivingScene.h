#pragma once
// A small driving scene built in code: two cars, two level layouts with end markers, the
// parking zone on the goal, a solid and a trigger obstacle, a fuel pickup, a push pad and
// the six screens with their texts, gauges and control-mode toggles. Tests start it with
// loadSceneNow("Speedway") and reach its parts through the pointers kept here.

#include <string>
#include <vector>

#include "data/CatalogueRecords.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

class GameManager;
class LevelComplete;

namespace platform {
class VehicleController;
class VehicleRegistry;
class Toggle;
}  // namespace platform

namespace testing_support {

struct DrivingSceneOptions {
    int cars = 2;
    int levels = 2;
    std::vector<int> rewards = {100, 250};
    float engineTorque = 2000.0f;
    float fuelTankCapacity = 60.0f;
    float fuelTank = 60.0f;
};

struct DrivingScene {
    DrivingSceneOptions options;
    // Filled when the scene is built (by loadSceneNow).
    GameManager* manager = nullptr;
    LevelComplete* zone = nullptr;
    platform::VehicleRegistry* registry = nullptr;
    platform::GameObject* cars = nullptr;
    platform::GameObject* levels = nullptr;
    platform::GameObject* goal = nullptr;
    platform::GameObject* solidObstacle = nullptr;
    platform::GameObject* triggerObstacle = nullptr;
    platform::GameObject* pickup = nullptr;
    platform::GameObject* pushPad = nullptr;
    std::vector<platform::Toggle*> controlToggles;

    /// Registers the builder under "Speedway" (and a "Menu" scene with nothing in it).
    void registerWith(platform::Engine& engine);
    /// The car the registry reports (the active player vehicle).
    platform::VehicleController* car() const;
    /// A collider of the active car by its tag ("Player", "LFTyer", ...).
    platform::Collider* carCollider(const std::string& tag) const;
    /// The screen that is active, or "" when none or several are.
    std::string activeScreen() const;

  private:
    void build(platform::Engine& engine);
};

/// A car as the scenes author it: a dynamic body with a VehicleController, a chassis
/// collider tagged "Player" and four wheel colliders tagged for the parking zone.
platform::GameObject& buildCar(platform::Engine& engine, platform::GameObject* parent,
                               const std::string& name, const DrivingSceneOptions& options);

}  // namespace testing_support
