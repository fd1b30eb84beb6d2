// The moving obstacles: a car on a loop, a walker at a crossing, a gate on a timer. Each
// moves by its own clock of game seconds, says where it will be, and costs life like any
// other obstacle when the player's car touches it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DrivingScene.h"
#include "GameFixture.h"
#include "driving/CrossingWalker.h"
#include "driving/GameManager.h"
#include "driving/LevelFail.h"
#include "driving/LoopingCar.h"
#include "driving/TimedGate.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "vehicle/VehicleController.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using testing_support::DrivingScene;

Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}

class MovingObstacles : public testing_support::GameFixture {
  protected:
    DrivingScene scene;

    /// The small driving scene with the start button pressed, so game time runs.
    void startDriving() {
        scene.registerWith(engine());
        ASSERT_TRUE(engine().loadSceneNow("Speedway"));
        frames(1);
        scene.manager->StartGame();
        frames(1);
    }
    /// A kinematic obstacle that costs life, at `at` on the ground.
    platform::GameObject& obstacle(const std::string& name, Vec2 at) {
        platform::GameObject& o = engine().createObject(name);
        o.setPosition({at.x, 0, at.y});
        o.addComponent<platform::RigidBody>(
            [](platform::RigidBody& b) { b.bodyType = platform::BodyType::Kinematic; });
        o.addComponent<platform::BoxCollider>().setSize({1.8f, 1, 4.3f});
        o.addComponent<LevelFail>();
        return o;
    }
    void moveCarTo(Vec2 at) {
        scene.car()->gameObject().setPosition({at.x, 0, at.y});
        frames(1);
    }
};

TEST_F(MovingObstacles, ALoopingCarDrivesItsLoopAtItsSpeedAndSaysWhereItWillBe) {
    startDriving();
    platform::GameObject& o = obstacle("Traffic", {30, 30});
    LoopingCar& car = o.addComponent<LoopingCar>([](LoopingCar& c) {
        c.path = {{30, 30}, {40, 30}, {40, 40}, {30, 40}};  // 40 m round
        c.speed = 5.0f;
        c.startDistance = 5.0f;
    });
    frames(1, 0.0f);
    EXPECT_FLOAT_EQ(car.loopLength(), 40.0f);
    // Half way along the first side, heading along it (+x is 90 degrees from +z).
    EXPECT_NEAR(o.position().x, 35.0f, 1e-3f);
    EXPECT_NEAR(o.position().z, 30.0f, 1e-3f);
    EXPECT_NEAR(o.rotation().yawDegrees(), 90.0f, 0.5f);

    const Vec2 foreseen = ground(car.positionAfter(3.0f));
    EXPECT_NEAR(foreseen.x, 40.0f, 1e-3f) << "5 + 15 m: the end of the second side";
    EXPECT_NEAR(foreseen.y, 40.0f, 1e-3f);
    // Where it said it would be, within a frame's travel (the fixture's frames add up to
    // the seconds asked for only to a frame).
    const float travel = car.speed * 0.02f;
    run(3.0f);
    EXPECT_NEAR(o.position().x, foreseen.x, travel);
    EXPECT_NEAR(o.position().z, foreseen.y, travel);
    EXPECT_NEAR(car.clock, 3.0f, 0.02f);
    const Vec2 exact = car.pointAt(car.startDistance + car.speed * car.clock);
    EXPECT_NEAR(o.position().x, exact.x, 1e-3f);
    EXPECT_NEAR(o.position().z, exact.y, 1e-3f);

    // Round the loop once more (8 s) and it is back where it was.
    run(8.0f);
    EXPECT_NEAR(o.position().x, foreseen.x, 2 * travel);
    EXPECT_NEAR(o.position().z, foreseen.y, 2 * travel);

    // Paused, it stands still.
    engine().setTimeScale(0.0f);
    const Vec3 before = o.position();
    run(2.0f);
    EXPECT_EQ(o.position(), before);
}

TEST_F(MovingObstacles, ALoopOfFewerThanTwoCornersLeavesTheCarWhereItStands) {
    startDriving();
    platform::GameObject& o = obstacle("Traffic", {12, 8});
    LoopingCar& car = o.addComponent<LoopingCar>([](LoopingCar& c) { c.path = {{50, 50}}; });
    run(1.0f);
    EXPECT_FLOAT_EQ(car.loopLength(), 0.0f);
    EXPECT_NEAR(o.position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(o.position().z, 8.0f, 1e-4f);
}

TEST_F(MovingObstacles, ALoopingCarThatRunsIntoThePlayerTakesLife) {
    startDriving();
    // Along a line through the player's parked car at the origin.
    platform::GameObject& o = obstacle("Traffic", {-12, 0});
    o.addComponent<LoopingCar>([](LoopingCar& c) {
        c.path = {{-12, 0}, {12, 0}, {12, 10}, {-12, 10}};
        c.speed = 6.0f;
    });
    run(3.0f);
    EXPECT_LE(scene.manager->playerLife, 1.0f + kObstacleHit + 1e-4f);
}

TEST_F(MovingObstacles, AGateKeepsItsTimetable) {
    TimedGate gate;
    gate.closedSeconds = 4.0f;
    gate.moveSeconds = 1.0f;
    gate.openSeconds = 3.0f;
    EXPECT_FLOAT_EQ(gate.cycleSeconds(), 9.0f);
    struct Case {
        float phase;
        float seconds;
        float openness;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f}, {0, 3.9f, 0.0f}, {0, 4.5f, 0.5f}, {0, 5.0f, 1.0f},
        {0, 7.9f, 1.0f}, {0, 8.5f, 0.5f}, {0, 9.0f, 0.0f}, {0, 13.5f, 0.5f},
        {5, 0.0f, 1.0f}, {5, 3.5f, 0.5f}, {5, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        gate.phaseSeconds = c.phase;
        EXPECT_NEAR(gate.opennessAt(c.seconds), c.openness, 1e-4f)
            << "phase " << c.phase << ", " << c.seconds << " s";
    }
    gate.closedSeconds = gate.openSeconds = gate.moveSeconds = 0.0f;
    EXPECT_FLOAT_EQ(gate.opennessAt(3.0f), 0.0f) << "no cycle: it stays shut";
}

TEST_F(MovingObstacles, AGateSlidesOpenOnItsTimerAndItsSignalSaysWhenToGo) {
    startDriving();
    platform::GameObject& o = obstacle("Gate", {20, 20});
    platform::GameObject& light = engine().createObject("Signal", &o);
    auto& signal = light.addComponent<platform::SpriteRenderer>();
    TimedGate& gate = o.addComponent<TimedGate>([&](TimedGate& g) {
        g.openOffset = {6, 0};
        g.closedSeconds = 2.0f;
        g.moveSeconds = 1.0f;
        g.openSeconds = 2.0f;
        g.signal = &signal;
    });
    frames(1, 0.0f);
    EXPECT_EQ(signal.color, gate.closedColour);
    EXPECT_NEAR(ground(gate.positionAfter(3.5f)).x, 26.0f, 1e-3f);
    run(1.0f);
    EXPECT_NEAR(o.position().x, 20.0f, 1e-3f) << "still shut";
    run(1.5f);
    EXPECT_GT(o.position().x, 20.5f);
    EXPECT_LT(o.position().x, 25.5f);
    EXPECT_EQ(signal.color, gate.movingColour);
    run(1.0f);
    EXPECT_NEAR(o.position().x, 26.0f, 0.02f) << "fully open";
    EXPECT_FLOAT_EQ(gate.openness, 1.0f);
    EXPECT_EQ(signal.color, gate.openColour);
    run(3.0f);
    EXPECT_NEAR(o.position().x, 20.0f, 0.02f) << "shut again";
}

TEST_F(MovingObstacles, AWalkerCrossesWhenTheCarComesNearAndOnlyOnceUntilItHasGone) {
    startDriving();
    platform::GameObject& o = engine().createObject("Walker");
    o.setPosition({-5, 0, 20});
    o.addComponent<platform::RigidBody>(
        [](platform::RigidBody& b) { b.bodyType = platform::BodyType::Kinematic; });
    CrossingWalker& walker = o.addComponent<CrossingWalker>([](CrossingWalker& w) {
        w.crossing = {10, 0};
        w.walkSpeed = 2.0f;
        w.triggerDistance = 8.0f;
    });
    run(2.0f);
    EXPECT_FALSE(walker.walking) << "the car, 20 m away, is too far";
    EXPECT_NEAR(o.position().x, -5.0f, 1e-4f);
    EXPECT_NEAR(walker.carDistance, std::hypot(5.0f, 20.0f), 0.05f);

    moveCarTo({0, 14});  // within 8 m
    frames(1);
    EXPECT_TRUE(walker.walking);
    EXPECT_EQ(walker.crossings, 1);
    EXPECT_NEAR(ground(walker.positionAfter(2.0f)).x, o.position().x + 4.0f, 0.01f);
    run(6.0f);
    EXPECT_FALSE(walker.walking);
    EXPECT_TRUE(walker.onFarSide);
    EXPECT_NEAR(o.position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(ground(walker.positionAfter(5.0f)).x, 5.0f, 1e-3f) << "waiting, it stays";

    run(3.0f);
    EXPECT_EQ(walker.crossings, 1) << "the car never left: no second crossing";

    moveCarTo({0, -10});  // well away
    run(0.5f);
    moveCarTo({0, 14});
    frames(1);
    EXPECT_EQ(walker.crossings, 2);
    run(6.0f);
    EXPECT_FALSE(walker.onFarSide) << "back at the kerb it came from";
    EXPECT_NEAR(o.position().x, -5.0f, 1e-3f);
}

}  // namespace
