/*
 * Builds a small driving level in code and keeps pointers to its parts for tests. The scene list
 * calls the stored builder when "Speedway" is loaded, and the builder creates services, cars,
 * level layouts, goal and screens before the GameManager, because the manager's fields point at
 * all of them. The query methods work on that result: the car lookups go through the registry, and
 * the screen lookup goes through the manager's screen list. A scene must therefore be loaded
 * before the pointers or the screen query are used.
 */
#include "DrivingScene.h"

#include "data/GameData.h"
#include "driving/AddForce.h"
#include "driving/FuelRefill.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "driving/LevelFail.h"
#include "platform/core/Ui.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace testing_support {

using platform::GameObject;

namespace {
// The order matters: build takes the texts' parents by index, 1 for GamePlayScreen and 3 for
// CompleteScreen, and the manager receives the list in this same order.
constexpr const char* kScreens[] = {"StartScreen",    "GamePlayScreen", "PauseScreen",
                                    "CompleteScreen", "FailScreen",     "LoadingScreen"};

platform::BoxCollider& box(GameObject& o, platform::Vec3 size, bool trigger) {
    return o.addComponent<platform::BoxCollider>([&](platform::BoxCollider& b) {
        b.setSize(size);
        b.setIsTrigger(trigger);
    });
}

template <class T>
T& ui(platform::Engine& e, GameObject& parent, const std::string& name) {
    return e.createObject(name, &parent).addComponent<T>();
}
}  // namespace

// The wheels are direct children of the root, which is as deep as carCollider searches. Each
// collider's tag sits on the object that holds it, so a tag is enough to tell the chassis from a
// wheel.
GameObject& buildCar(platform::Engine& engine, GameObject* parent, const std::string& name,
                     const DrivingSceneOptions& options) {
    GameObject& root = engine.createObject(name, parent);
    root.setTag("Player");
    root.addComponent<platform::RigidBody>([](platform::RigidBody& b) { b.mass = 1200.0f; });
    box(root, {1.8f, 1, 4.2f}, false);
    struct Wheel {
        const char* name;
        const char* tag;
        float x, z;
    };
    // Negative x is the left side and positive z the front, so WheelLF sits at (-0.8, 0, 1.3)
    // relative to the root and the axles are 2.6 apart.
    for (const Wheel& w :
         {Wheel{"WheelLF", "LFTyer", -0.8f, 1.3f}, Wheel{"WheelRF", "RFTyer", 0.8f, 1.3f},
          Wheel{"WheelLR", "LRTyer", -0.8f, -1.3f}, Wheel{"WheelRR", "RRTyer", 0.8f, -1.3f}}) {
        GameObject& wheel = engine.createObject(w.name, &root);
        wheel.setTag(w.tag);
        wheel.setLocalPosition({w.x, 0, w.z});
        box(wheel, {0.3f, 1, 0.6f}, false);
    }
    // Every car built here is marked as a player car; which of them counts as the active one is
    // the registry's answer, read through car().
    root.addComponent<platform::VehicleController>([&](platform::VehicleController& v) {
        v.engineTorque = options.engineTorque;
        v.fuelTankCapacity = options.fuelTankCapacity;
        v.fuelTank = options.fuelTank;
        v.isPlayer = true;
    });
    return root;
}

// The Speedway builder captures this object by pointer, so the DrivingScene must stay alive and in
// place for as long as the scene can be loaded. Options are read when the builder runs, so changes
// made after registering but before loading still take effect.
void DrivingScene::registerWith(platform::Engine& engine) {
    engine.scenes().addBuilder("Speedway", [this](platform::Engine& e) { build(e); });
    engine.scenes().addBuilder("Menu", [](platform::Engine& e) { e.createObject("MenuRoot"); });
}

void DrivingScene::build(platform::Engine& e) {
    // The toggles are appended further down, so without this a second load would leave the earlier
    // build's pointers ahead of the new ones.
    controlToggles.clear();
    GameObject& services = e.createObject("Services");
    services.addComponent<AudioController>([&](AudioController& a) {
        a.uiButtonClickAudioClip = e.assets().find<platform::AudioClip>("Click");
        a.backgroundMusicAudioClip = e.assets().find<platform::AudioClip>("Music");
    });
    services.addComponent<AdvertisementManager>();
    services.addComponent<GameData>([&](GameData& g) {
        // Level numbers count from 1 and objectives from 0: the first record reads "1" and
        // "Objective 0".
        for (int i = 0; i < options.levels; ++i) {
            Level::LevelInformation info;
            info.levelNo = std::to_string(i + 1);
            info.levelObjective = "Objective " + std::to_string(i);
            // Levels beyond the end of the rewards list get 50. With the default rewards and three
            // levels, the records carry 100, 250 and 50.
            info.levelCashReward =
                i < static_cast<int>(options.rewards.size()) ? options.rewards[i] : 50;
            g.allLevelInformation.push_back(info);
        }
    });

    GameObject& vehicles = e.createObject("Vehicles");
    registry = &vehicles.addComponent<platform::VehicleRegistry>();
    cars = &e.createObject("Cars", &vehicles);
    for (int i = 0; i < options.cars; ++i) {
        buildCar(e, cars, "Car" + std::to_string(i), options).setPosition({0, 0, 0});
    }

    levels = &e.createObject("Levels");
    for (int i = 0; i < options.levels; ++i) {
        GameObject& layout = e.createObject("Level_" + std::to_string(i), levels);
        GameObject& marker = e.createObject("EndPoint", &layout);
        // Markers are spaced by index so that each level has its own goal place: level 0 is set to
        // z = 30, and level 1 to z = 40 before its layout is scaled.
        marker.setPosition({0, 0, 30.0f + 10.0f * static_cast<float>(i)});
        if (i == 1) {
            // A scaled, turned layout: the goal takes the marker's world pose and its own
            // local scale.
            layout.setLocalScale({2, 2, 2});
            marker.setEulerAngles({0, 90, 0});
            marker.setLocalScale({1.5f, 1, 0.5f});
        }
        // Only the first layout carries the obstacles, pickup and pad. They are placed at x = -20,
        // x = 20, z = -20 and x = 40, away from the origin where the cars are put, so a test has
        // to bring a car to one of them.
        if (i == 0) {
            solidObstacle = &e.createObject("Barrier", &layout);
            solidObstacle->setPosition({-20, 0, 0});
            box(*solidObstacle, {2, 1, 2}, false);
            // The barrier and the cones share this behaviour and box size and differ in the
            // trigger flag, which lets tests compare a solid hit with a trigger overlap.
            solidObstacle->addComponent<LevelFail>();
            triggerObstacle = &e.createObject("Cones", &layout);
            triggerObstacle->setPosition({20, 0, 0});
            box(*triggerObstacle, {2, 1, 2}, true);
            triggerObstacle->addComponent<LevelFail>();
            pickup = &e.createObject("FuelCan", &layout);
            pickup->setPosition({0, 0, -20});
            box(*pickup, {1, 1, 1}, true);
            pickup->addComponent<FuelRefill>();
            pushPad = &e.createObject("PushPad", &layout);
            pushPad->setPosition({40, 0, 0});
            pushPad->addComponent<platform::RigidBody>([](platform::RigidBody& b) {
                b.mass = 10.0f;
                b.bodyType = platform::BodyType::Dynamic;
            });
            box(*pushPad, {2, 1, 2}, true);
            pushPad->addComponent<AddForce>([](AddForce& a) { a.strength = 100.0f; });
        }
    }

    goal = &e.createObject("Goal");
    box(*goal, {3, 1, 5}, true);
    // The registry pointer was filled when the vehicles were made above, so the zone has to be
    // created after them.
    zone = &goal->addComponent<LevelComplete>(
        [&](LevelComplete& z) { z._VehicleRegistry = registry; });

    GameObject& canvas = e.createObject("Canvas");
    std::vector<GameObject*> screens;
    for (const char* name : kScreens) {
        screens.push_back(&e.createObject(name, &canvas));
    }
    GameObject& hud = *screens[1];
    auto& objective = ui<platform::Text>(e, hud, "Objective");
    auto& reward = ui<platform::Text>(e, hud, "Reward");
    auto& levelNo = ui<platform::Text>(e, hud, "LevelNo");
    auto& fuel = ui<platform::Image>(e, hud, "Fuel");
    // The animator goes on the fuel gauge's own object, beside its Image, not on a separate child.
    auto& fuelAnimator = fuel.gameObject().addComponent<platform::Animator>();
    auto& life = ui<platform::Image>(e, hud, "Life");
    auto& completeCash = ui<platform::Text>(e, *screens[3], "Cash");
    GameObject& modes = e.createObject("GameControllerButtons", &hud);
    // Appending in index order keeps controlToggles[i] matched to the object named "Mode" plus i.
    for (int i = 0; i < 3; ++i) {
        controlToggles.push_back(&ui<platform::Toggle>(e, modes, "Mode" + std::to_string(i)));
    }

    // The texts and images captured here are references to components, so taking their address
    // gives the component in the scene and not a local of this function. The pointers stay usable
    // after build returns.
    manager = &e.createObject("GameManager").addComponent<GameManager>([&](GameManager& m) {
        m._VehicleRegistry = registry;
        m.All_Player_Cars = cars;
        m.All_Game_Levels = levels;
        m.EndPoint = goal;
        m._levelComplete = zone;
        m.CarFuel = &fuel;
        m.AllUiScreens = screens;
        m.LevelObjective = &objective;
        m.LevelCashReward = &reward;
        m.LevelCompleteScreenCachText = &completeCash;
        m.LevelNo = &levelNo;
        m.GameControllerButtons = &modes;
        m.fuelAnimator = &fuelAnimator;
        m.Plife = &life;
    });
}

// Gives null until a build has filled the registry pointer.
platform::VehicleController* DrivingScene::car() const {
    return registry != nullptr ? registry->activePlayerVehicle() : nullptr;
}

// Checks the root first, then its direct children, and the first matching tag wins. For "LFTyer"
// the root's "Player" tag fails and the first wheel matches. Null means there is no active car, no
// object with that tag, or no collider on the match.
platform::Collider* DrivingScene::carCollider(const std::string& tag) const {
    platform::VehicleController* c = car();
    if (c == nullptr) {
        return nullptr;
    }
    GameObject& root = c->gameObject();
    if (root.compareTag(tag)) {
        return root.getComponent<platform::Collider>();
    }
    for (GameObject* child : root.children()) {
        if (child->compareTag(tag)) {
            return child->getComponent<platform::Collider>();
        }
    }
    return nullptr;
}

// Counts active screens instead of stopping at the first, so two screens left on together give ""
// and not a misleading name. It looks at each screen's own active flag and needs the manager
// pointer to be set.
std::string DrivingScene::activeScreen() const {
    std::string found;
    int count = 0;
    for (GameObject* s : manager->AllUiScreens) {
        if (s->activeSelf()) {
            found = s->name();
            ++count;
        }
    }
    return count == 1 ? found : "";
}

}  // namespace testing_support
