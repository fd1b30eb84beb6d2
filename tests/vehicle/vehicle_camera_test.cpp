// The follow camera: the spring, following the player's car with a look-ahead, the speed
// zoom and turning with the car.
#include <gtest/gtest.h>

#include <cmath>

#include "TestCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "vehicle/FollowCamera.h"

namespace {

using platform::Gear;
using platform::Vec2;
using vehicle_testing::json;
using vehicle_testing::TestCar;

// Checks the follow camera in two layers: the smoothDamp spring by itself on plain floats, then a
// camera object in a scene with a TestCar. camera() builds that object from a set of FollowCamera
// fields, and the fixtures differ only in the fields they pass. The scene tests drive or launch
// the car, let time run, and compare the camera's ground position, zoom and yaw with the car's.
// The shake test puts two cameras on one car and shakes one of them, so the other shows where it
// would have been.
TEST(VehicleSmoothDamp, ReachesTheTargetWithoutOvershoot) {
    for (float target : {10.0f, -4.0f}) {
        float x = 0.0f;
        // The spring's velocity, kept by the caller and updated by each call, so it must be
        // carried from step to step.
        float v = 0.0f;
        float furthest = 0.0f;
        // 120 steps of 1/60 s are 2 s, more than six times the smooth time of 0.3 s.
        for (int i = 0; i < 120; ++i) {
            x = platform::smoothDamp(x, target, v, 0.3f, 1.0f / 60.0f);
            // Multiplying by the target's sign makes progress positive in both directions: for a
            // target of -4, an x of -4.1 counts as 4.1 and breaks the limit of 4.
            furthest = std::max(furthest, x * std::copysign(1.0f, target));
        }
        EXPECT_NEAR(x, target, 0.01f);
        EXPECT_LE(furthest, std::abs(target));
    }
}

TEST(VehicleSmoothDamp, TakesAboutTheSmoothTimeAndJumpsWithNone) {
    float x = 0.0f;
    float v = 0.0f;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        x = platform::smoothDamp(x, 1.0f, v, 0.3f, 1.0f / 60.0f);
    }
    // The smooth time is a scale and not an arrival time, so the bounds are wide and leave out the
    // target itself.
    EXPECT_GT(x, 0.4f);
    EXPECT_LT(x, 0.9f);
    // v comes in from the loop above, so the next check shows that a jump also clears the stored
    // velocity.
    EXPECT_EQ(platform::smoothDamp(0.0f, 5.0f, v, 0.0f, 1.0f / 60.0f), 5.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(platform::smoothDamp(2.0f, 5.0f, v, 0.3f, 0.0f), 2.0f) << "no time, no motion";
}

// The object stands at height 30 and, on the ground, at 20, 20. Its zoom of 1 is the value the
// speed zoom starts from and returns to.
json camera(const json& follow) {
    return json::array({{{"name", "Camera"},
                         {"position", {20, 30, 20}},
                         {"components",
                          {{{"type", "Camera"}, {"fields", {{"zoom", 1}}}},
                           {{"type", "FollowCamera"}, {"fields", follow}}}}}});
}

class VehicleCamera : public testing::Test {
  protected:
    explicit VehicleCamera(const json& follow = json::object())
        : t(json::object(), camera(follow)) {}
    TestCar t;
    platform::GameObject& cam() { return *t.engine().findByPath("/Camera"); }
    // Drops the height: the x and y of the result are the world's x and z.
    Vec2 camAt() { return cam().position().ground(); }
    float zoom() { return cam().getComponent<platform::Camera>()->zoom; }
};

TEST_F(VehicleCamera, StartsOnTheCarAndKeepsItsHeight) {
    // One frame is enough, so the camera is placed on the car at the start and does not ease in
    // from 20, 20.
    t.frames(1);
    EXPECT_NEAR((camAt() - t.position()).length(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam().position().y, 30.0f);
}

TEST_F(VehicleCamera, LeadsTheCarAndZoomsOutWithSpeedThenSettles) {
    t.startEngine(Gear::Drive);
    t.hold({1.0f, 0.0f, 0.0f, false});
    t.run(2.0f);
    // Going up +z: the camera sits ahead of the car, not beside it.
    const Vec2 lead = camAt() - t.position();
    EXPECT_GT(lead.y, 1.0f);
    EXPECT_NEAR(lead.x, 0.0f, 0.1f);
    const float slowZoom = zoom();
    EXPECT_LT(slowZoom, 1.0f);
    t.run(8.0f);
    EXPECT_LT(zoom(), slowZoom) << "faster, further out";
    // The floor is the zoom at full effect: a zoomOut of 0.5, for example, would give 1 / 1.5,
    // about 0.667.
    EXPECT_GE(zoom(),
              1.0f / (1.0f + cam().getComponent<platform::FollowCamera>()->zoomOut) - 1e-3f);

    t.hold({0.0f, 1.0f, 0.0f, false});
    // Long enough for the car to stop and then for the spring and the zoom to settle.
    t.run(6.0f);
    EXPECT_NEAR((camAt() - t.position()).length(), 0.0f, 0.05f) << "at rest it settles on the car";
    EXPECT_NEAR(zoom(), 1.0f, 0.01f);
}

// A smooth time of 0 takes the spring's lag away, so the camera's distance from the car is the
// look-ahead alone.
class VehicleCameraRigid : public VehicleCamera {
  protected:
    VehicleCameraRigid()
        : VehicleCamera({{"smoothTime", 0}, {"lookAhead", 0.6}, {"maxLookAhead", 6}}) {}
};

TEST_F(VehicleCameraRigid, LooksAheadInProportionToTheVelocityUpToTheCap) {
    struct Case {
        float kmh;
        float lead;
    };
    // 10 km/h is 2.78 m/s, times 0.6 s gives a lead of 1.67 m, and reversing gives the same
    // behind. 100 km/h would give 16.7 m and is held at 6.
    for (const Case c : {Case{10.0f, 10.0f / 3.6f * 0.6f}, Case{-10.0f, -10.0f / 3.6f * 0.6f},
                         Case{100.0f, 6.0f}}) {
        t.launch(c.kmh);
        t.frames(2);
        EXPECT_NEAR((camAt() - t.position()).y, c.lead, 0.05f) << c.kmh << " km/h";
    }
}

class VehicleCameraTurning : public VehicleCamera {
  protected:
    VehicleCameraTurning() : VehicleCamera({{"rotateWithTarget", true}}) {}
};

TEST_F(VehicleCameraTurning, TurnsWithTheCar) {
    t.startEngine(Gear::Drive);
    t.launch(10.0f);
    t.hold({0.2f, 0.0f, 1.0f, false});
    t.run(2.0f);
    // Braking in a straight line ends the turn and gives the camera's yaw time to catch up before
    // the two are compared.
    t.hold({0.0f, 1.0f, 0.0f, false});
    t.run(2.0f);
    const float carYaw = t.car().gameObject().rotation().yawDegrees();
    // Makes sure the car really turned; with both yaws near 0 the comparison below would prove
    // nothing.
    ASSERT_GT(carYaw, 30.0f);
    EXPECT_NEAR(cam().rotation().yawDegrees(), carYaw, 1.0f);
    EXPECT_TRUE(cam().getComponent<platform::Camera>()->rotateWithObject);
}

}  // namespace

namespace {

// A shake rides on top of the follow: it moves the view by at most its reach, dies away in
// its time, and leaves the camera exactly where its unshaken twin, following the same car, is.
TEST(VehicleCameraShake, IsASmallOffsetThatLeavesTheFollowAsItWas) {
    json cameras = camera(json::object());
    // Copied before anything is added, so the twin has the same start and the same follow fields.
    json twinCamera = cameras[0];
    twinCamera["name"] = "Twin";
    cameras.push_back(twinCamera);
    TestCar t(json::object(), cameras);
    platform::GameObject& cam = *t.engine().findByPath("/Camera");
    platform::GameObject& twin = *t.engine().findByPath("/Twin");
    const auto apart = [&] {
        return (cam.position().ground() - twin.position().ground()).length();
    };
    auto* follow = cam.getComponent<platform::FollowCamera>();
    t.startEngine(Gear::Drive);
    t.hold({0.6f, 0.0f, 0.3f, false});
    t.run(1.0f);
    // Exactly 0, with no tolerance: both cameras do the same arithmetic from the same start.
    ASSERT_EQ(apart(), 0.0f);
    EXPECT_EQ(follow->shakeAmplitude(), 0.0f);

    follow->shake(0.3f, 0.35f);
    float furthest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        t.frames(1);
        // Taken at every frame, since the offset varies and a single reading could fall near zero.
        furthest = std::max(furthest, apart());
    }
    EXPECT_GT(furthest, 0.05f) << "it does shake";
    // The reach holds for each ground axis, so the furthest point is the diagonal: 0.3 times
    // 1.414, about 0.424.
    EXPECT_LE(furthest, 0.3f * std::sqrt(2.0f) + 1e-4f) << "by no more than its reach";
    t.run(0.3f);
    EXPECT_EQ(follow->shakeAmplitude(), 0.0f);
    EXPECT_NEAR(apart(), 0.0f, 1e-4f) << "no drift left";

    // The second shake is weaker but longer, and the amplitude must stay at the first one's 0.2.
    follow->shake(0.2f, 0.3f);
    follow->shake(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(follow->shakeAmplitude(), 0.2f)
        << "a weaker shake does not cut a stronger one short";
}

}  // namespace
