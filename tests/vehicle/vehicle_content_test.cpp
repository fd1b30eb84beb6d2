// The package's content: the Car prefab as the game relies on it, and the test track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace {

using platform::GameObject;
using vehicle_testing::TestCar;

// Holds the Car prefab and the TestTrack scene to what the game relies on. The first test looks at
// the components, tags and wheel places of a car without running any time. The second loads the
// scene in a headless engine, finds the registry, camera and touch controls, then starts and
// shifts the car by clicking the scene's own buttons. Objects are found by name and path, so
// renaming one in the content fails here.
TEST(VehicleCarPrefab, CarriesTheBodyTheTaggedWheelsAndAPlayerController) {
    TestCar t;
    GameObject& car = t.car().gameObject();
    const auto* body = car.getComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, platform::BodyType::Dynamic);
    // The margin leaves room to tune the mass between 1100 and 1300.
    EXPECT_NEAR(body->mass, 1200.0f, 100.0f);
    EXPECT_TRUE(car.compareTag("Player"));
    EXPECT_NE(car.getComponent<platform::BoxCollider>(), nullptr) << "the chassis";
    EXPECT_TRUE(t.car().isPlayer);

    // Child name and tag of each wheel; both must match the prefab letter for letter, "Tyer"
    // included.
    const std::pair<const char*, const char*> wheels[] = {
        {"WheelLF", "LFTyer"}, {"WheelRF", "RFTyer"}, {"WheelLR", "LRTyer"}, {"WheelRR", "RRTyer"}};
    for (const auto& [name, tag] : wheels) {
        const GameObject* wheel = car.findChild(name);
        ASSERT_NE(wheel, nullptr) << name;
        EXPECT_TRUE(wheel->compareTag(tag)) << name;
        EXPECT_NE(wheel->getComponent<platform::BoxCollider>(), nullptr) << name;
        // The wheels sit where the model puts them: on the axles, a track apart.
        const platform::Vec3 p = wheel->localPosition();
        // A wheel base of 2.6, for example, needs each wheel 1.3 from the car's origin along z.
        // Dropping the sign lets one formula serve all four corners.
        EXPECT_NEAR(std::abs(p.z) * 2.0f, t.car().wheelBase, 1e-3f) << name;
        EXPECT_NEAR(std::abs(p.x) * 2.0f, t.car().trackWidth, 1e-3f) << name;
    }
}

TEST(VehicleTestTrack, LoadsWithACarItsControlsAndACameraAndDrivesFromItsButtons) {
    platform::HeadlessOptions options;
    options.contentDirectory = KERBSIDE_CONTENT_DIR;
    platform::HeadlessRuntime runtime(options);
    platform::Engine& engine = runtime.engine();
    // The scene names vehicle components, so their types have to be registered before it loads.
    platform::registerVehicleTypes(engine.types());
    engine.scenes().addFile("TestTrack",
                            std::string(KERBSIDE_CONTENT_DIR) + "/scenes/TestTrack.json");
    ASSERT_TRUE(engine.loadSceneNow("TestTrack"));

    auto* registry = engine.findObjectOfType<platform::VehicleRegistry>();
    ASSERT_NE(registry, nullptr);
    platform::VehicleController* car = registry->activePlayerVehicle();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(engine.findByPath("/Camera")->getComponent<platform::FollowCamera>(), nullptr);
    const auto* controls =
        engine.findByPath("/DrivingControls")->getComponent<platform::VehicleTouchControls>();
    ASSERT_NE(controls, nullptr);
    // Each control mode needs a group in the scene, or choosing that mode would leave nothing to
    // show.
    for (int mode = 0; mode < platform::kControlModeCount; ++mode) {
        EXPECT_NE(controls->groupFor(mode), nullptr) << mode;
    }

    // ASSERT_NE needs a function that returns void, which this lambda is. A missing button ends
    // the click, not the whole test.
    auto click = [&](const char* path) {
        GameObject* o = engine.findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->getComponent<platform::Button>()->click()) << path;
    };
    click("/DrivingControls/EngineButtons/Start");
    for (int i = 0; i < 60; ++i) {
        engine.runFrame(vehicle_testing::kFrame);
    }
    click("/DrivingControls/GearSelector/Drive");
    // The throttle is held on the car directly; only the engine and the gears go through buttons
    // here.
    car->setHeldInput(platform::VehicleInput{1.0f, 0.0f, 0.0f, false});
    for (int i = 0; i < 120; ++i) {
        engine.runFrame(vehicle_testing::kFrame);
    }
    EXPECT_GT(car->forwardSpeed(), 10.0f);
    click("/DrivingControls/GearSelector/Neutral");
    // Checked with no frame run in between, so the click itself must change the gear.
    EXPECT_TRUE(car->neutralGear);
}

}  // namespace
