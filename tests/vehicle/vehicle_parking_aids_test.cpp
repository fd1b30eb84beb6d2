// The camera's opening shot on the goal and the parking guide lines.
#include <gtest/gtest.h>

#include <cmath>

#include "TestCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "vehicle/CameraIntro.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/ParkingGuides.h"

namespace {

using platform::Gear;
using platform::Vec2;
using platform::Vec3;
using vehicle_testing::json;
using vehicle_testing::TestCar;

// A goal 30 m ahead of the car and a camera with both behaviours.
json introScene() {
    // With no look-ahead, the framing of 2 puts the camera 2 m past its target in z: 32 when it is
    // on the goal at 30 and 2 when it is on the car at 0. The checks below rest on these two
    // numbers. The goal must stay the first entry, since a later test reaches it by index.
    return json::array(
        {{{"name", "Goal"}, {"position", {0, 0, 30}}},
         {{"name", "Camera"},
          {"position", {0, 30, 0}},
          {"components",
           {{{"type", "Camera"}},
            {{"type", "FollowCamera"},
             {"fields", {{"smoothTime", 0.3}, {"lookAhead", 0}, {"framing", 2}}}},
            {{"type", "CameraIntro"},
             {"fields", {{"from", "/Goal"}, {"holdSeconds", 0.5}, {"travelSeconds", 1.5}}}}}}}});
}

class CameraIntroTest : public testing::Test {
  protected:
    // The empty object leaves the car's tuning alone; the second argument adds the goal and the
    // camera to the scene.
    TestCar t{json::object(), introScene()};
    platform::GameObject& cam() { return *t.engine().findByPath("/Camera"); }
    platform::CameraIntro& intro() { return *cam().getComponent<platform::CameraIntro>(); }
    float camZ() { return cam().position().z; }
};

TEST_F(CameraIntroTest, OpensOnTheGoalThenTravelsToTheCarAndHandsOver) {
    t.frames(1);
    EXPECT_TRUE(intro().running);
    // The two behaviours both move the camera, so the follow camera stays disabled until the intro
    // hands over.
    EXPECT_FALSE(cam().getComponent<platform::FollowCamera>()->enabled());
    EXPECT_NEAR(camZ(), 32.0f, 1e-3f) << "on the goal, framed like the car";
    t.run(0.4f);
    EXPECT_NEAR(camZ(), 32.0f, 1e-3f) << "holds on the goal";
    // About 1.25 s in: the 0.5 s hold is over and 0.75 s of the 1.5 s journey has passed. The
    // middle of the way is z = 17, and the wide bounds leave the easing of the movement open.
    t.run(0.85f);
    EXPECT_LT(camZ(), 28.0f);
    EXPECT_GT(camZ(), 6.0f) << "half way along, moving";
    t.run(0.9f);
    EXPECT_FALSE(intro().running);
    EXPECT_TRUE(cam().getComponent<platform::FollowCamera>()->enabled());
    EXPECT_NEAR(camZ(), 2.0f, 1e-3f) << "on the car, framed";
    // The clock stops at hold plus travel, 0.5 + 1.5 = 2 s, although about 2.15 s have been run.
    EXPECT_NEAR(intro().elapsed, 2.0f, 0.05f);
}

TEST_F(CameraIntroTest, WaitsOnTheGoalWhileTheGameIsPaused) {
    t.engine().setTimeScale(0.0f);
    // Longer than the whole 2 s intro, so a clock that ignored the time scale would have finished
    // it.
    t.run(3.0f);
    EXPECT_TRUE(intro().running);
    EXPECT_NEAR(camZ(), 32.0f, 1e-3f);
}

TEST_F(CameraIntroTest, AnyInputOfTheDriverSkipsIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*act)(platform::VehicleController&);
    };
    const Case cases[] = {
        {"throttle",
         [](platform::VehicleController& c) { c.setHeldInput(platform::VehicleInput{0.5f}); }},
        {"steering",
         [](platform::VehicleController& c) {
             c.setHeldInput(platform::VehicleInput{0, 0, -1});
         }},
        {"gear", [](platform::VehicleController& c) { c.setGear(Gear::Reverse); }},
        {"engine", [](platform::VehicleController& c) { c.StartEngine(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The intro plays once for a scene, so each kind of input needs a new one.
        TestCar fresh{json::object(), introScene()};
        auto& camera = *fresh.engine().findByPath("/Camera");
        fresh.frames(3);
        // Shows that the intro was under way, so its end below is due to the input and not to a
        // scene where it never began.
        ASSERT_TRUE(camera.getComponent<platform::CameraIntro>()->running);
        c.act(fresh.car());
        fresh.frames(2);
        EXPECT_FALSE(camera.getComponent<platform::CameraIntro>()->running);
        // Two frames are far too few for a glide of 30 m with a smoothing time of 0.3 s, so the
        // camera has to jump to the car.
        EXPECT_LT(camera.position().z, 3.0f) << "on the car at once";
    }
}

TEST(CameraIntroWithoutGoal, LeavesTheFollowCameraAlone) {
    json scene = introScene();
    // Entry 0 is the goal. Inactive, it gives the intro nothing to open on.
    scene[0]["active"] = false;
    TestCar t{json::object(), scene};
    t.frames(2);
    const auto& cam = *t.engine().findByPath("/Camera");
    EXPECT_FALSE(cam.getComponent<platform::CameraIntro>()->running);
    EXPECT_TRUE(cam.getComponent<platform::FollowCamera>()->enabled());
    // The camera is placed at z = 0 but stands at its framed position after two frames, so it
    // starts there without a smoothed approach.
    EXPECT_NEAR(cam.position().z, 2.0f, 1e-3f);
}

// --- Guide lines ---------------------------------------------------------------------------

TEST(WheelPath, FollowsTheCircleTheRearAxleTurnsAbout) {
    const float wheelBase = 2.6f;
    // Straight: a line from the wheel, forwards or backwards.
    auto straight = platform::wheelPath({0.8f, 1.3f}, wheelBase, 0.0f, 5.0f, 6);
    // The count includes both ends: the first point is the wheel itself and the last is the full
    // distance away, 1.3 + 5 = 6.3.
    ASSERT_EQ(straight.size(), 6u);
    EXPECT_NEAR(straight.front().x, 0.8f, 1e-5f);
    EXPECT_NEAR(straight.front().z, 1.3f, 1e-5f);
    EXPECT_NEAR(straight.back().x, 0.8f, 1e-5f);
    EXPECT_NEAR(straight.back().z, 6.3f, 1e-5f);
    // A negative distance runs the path backwards: -1.3 - 5 = -6.3.
    auto back = platform::wheelPath({-0.8f, -1.3f}, wheelBase, 0.0f, -5.0f, 6);
    EXPECT_NEAR(back.back().z, -6.3f, 1e-5f);

    // Turning right, every point of a wheel stays at the same distance from the turn's
    // centre, on the rear axle's line at R = L / tan(steer) to the right.
    const float steer = 25.0f;
    // With L = 2.6 and 25 degrees this is 2.6 / 0.466, about 5.58 m.
    const float radius = wheelBase / std::tan(steer * platform::kDegToRad);
    // The y of a Vec2 holds the car's z here. The origin is midway between the axles, so the rear
    // axle's line lies at minus half the wheelbase.
    const Vec2 centre{radius, -wheelBase * 0.5f};
    // The outer front wheel and the inner rear one, the widest and the tightest of the four
    // circles: radii of about 6.86 m and 4.80 m.
    for (const Vec2 wheel : {Vec2{-0.775f, 1.3f}, Vec2{0.775f, -1.3f}}) {
        for (const float distance : {6.0f, -6.0f}) {
            const auto path = platform::wheelPath(wheel, wheelBase, steer, distance, 12);
            const float r0 = (wheel - centre).length();
            for (const Vec3& p : path) {
                EXPECT_NEAR((Vec2{p.x, p.z} - centre).length(), r0, 1e-3f);
            }
            // Forwards the car turns right (x grows); backwards the path bends the same way.
            EXPECT_GT(path.back().x, wheel.x);
            // Only the first step is compared, since it shows the direction of travel before the
            // curve bends away. Testing for equality covers both cases: z must grow when going
            // forwards and must not when going backwards.
            EXPECT_EQ(path[1].z > wheel.y, distance > 0.0f) << "travels the way asked";
        }
    }
}

class GuideLines : public testing::Test {
  protected:
    TestCar t;
    platform::ParkingGuides& guides() {
        // The guides are found under the car although the test adds no scene of its own, so the
        // paths here depend on the names inside the car's prefab.
        return *t.engine().findByPath("/Car/Guides")->getComponent<platform::ParkingGuides>();
    }
    platform::GameObject& left() { return *t.engine().findByPath("/Car/Guides/Left"); }
    // Returns a reference to the renderer's own list, so each call reads the line as it stands
    // after the latest frame.
    const std::vector<Vec3>& leftPoints() {
        return left().getComponent<platform::Renderer>()->points;
    }
};

// One condition changes at a time, first the engine, then the gear, then the aids, so each check
// has a single reason for hiding or showing the lines.
TEST_F(GuideLines, ShowOnlyInAGearWithTheEngineRunningAndAidsOn) {
    t.frames(2);
    EXPECT_FALSE(guides().shown) << "engine off";
    EXPECT_FALSE(left().activeInHierarchy());
    t.startEngine(Gear::Neutral);
    t.frames(2);
    EXPECT_FALSE(guides().shown) << "neutral";
    t.car().setGear(Gear::Drive);
    t.frames(2);
    EXPECT_TRUE(guides().shown);
    // The flag alone is not enough: the object that draws the line must be active as well.
    EXPECT_TRUE(left().activeInHierarchy());
    guides().aidsOn = false;
    t.frames(1);
    EXPECT_FALSE(guides().shown) << "aids off";
    EXPECT_FALSE(left().activeInHierarchy());
}

TEST_F(GuideLines, RunAheadInDriveAndBackInReverseWithTheSteering) {
    t.startEngine(Gear::Drive);
    t.hold({0, 0, 1});
    // Time for the steering to turn before the bend is measured.
    t.run(0.5f);
    ASSERT_TRUE(guides().shown);
    EXPECT_FALSE(guides().reversing);
    // The points are in the car's own space, where the front axle is at plus half the wheelbase.
    // In Reverse the line starts at the rear axle, at minus half.
    EXPECT_NEAR(leftPoints().front().z, t.car().wheelBase * 0.5f, 1e-4f) << "from the front wheel";
    EXPECT_GT(leftPoints().back().z, leftPoints().front().z);
    EXPECT_GT(leftPoints().back().x, leftPoints().front().x + 0.5f) << "bending right";

    t.car().setGear(Gear::Reverse);
    t.hold({0, 0, -1});
    // Longer than the first wait, as the steering now has to swing from full right to full left.
    t.run(0.8f);
    EXPECT_TRUE(guides().reversing);
    EXPECT_NEAR(leftPoints().front().z, -t.car().wheelBase * 0.5f, 1e-4f) << "from the rear wheel";
    EXPECT_LT(leftPoints().back().z, leftPoints().front().z);
    EXPECT_LT(leftPoints().back().x, leftPoints().front().x - 0.5f) << "bending left";
}

TEST_F(GuideLines, HideAboveTheirSpeed) {
    t.startEngine(Gear::Drive);
    // The engine runs in Drive, so the speed is the only thing left that can hide the lines.
    t.launch(40.0f);
    t.frames(1);
    EXPECT_FALSE(guides().shown);
}

}  // namespace
