// Driving on the real physics, in simulated time: each case measures the car and checks
// the figure against what the tuning promises.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Handling.h"
#include "TestCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

namespace {

using platform::Gear;
using platform::VehicleInput;
using vehicle_testing::json;
using vehicle_testing::TestCar;
namespace handling = vehicle_testing;

// --- The table -------------------------------------------------------------------------------

struct DrivingCase {
    std::string name;
    // Held as a callable so the simulation runs inside the test body. The table itself is built
    // before any test starts, and a plain float here would drive the cars at that point.
    std::function<float()> measure;
    // Both bounds are inclusive, which lets NeutralGivesNoDrive ask for 0 to 0 and accept nothing
    // but a car that never moved.
    float low;
    float high;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as DrivingCase. Without it a failure would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const DrivingCase& c) {
    return out << c.name;
}

// Speed gained per second of full throttle, after the first `settle` seconds, over `span`;
// `raiseTo` (when above 0) is the engineTorque the game writes between the two.
float acceleration(float raiseTo) {
    TestCar t;
    t.startEngine(Gear::Drive);
    t.hold({1.0f, 0.0f, 0.0f, false});
    // The pedal needs time to rise, so the first second is left out of the measurement. The raised
    // and the unraised run then start from the same state.
    t.run(1.0f);
    if (raiseTo > 0.0f) {
        // Written on the car while it is moving, not passed in at construction, so the result
        // shows whether the controller reads the field live.
        t.car().engineTorque = raiseTo;
    }
    const float before = t.speedKmh();
    t.run(1.0f);
    // The span is one second, so the gain in m/s is also the acceleration in m/s²: a gain of 18
    // km/h gives 5.
    return (t.speedKmh() - before) / 3.6f;
}

// Rows that divide two runs use a fresh car for each, so the figure is a plain ratio and does not
// depend on the absolute tuning.
const DrivingCase kCases[] = {
    {"ZeroTo50InFourToSixSeconds", [] { return handling::secondsToSpeed(50.0f); }, 4.0f, 6.0f},
    {"DoubledTorqueShortensZeroTo50",
     [] {
         // Twice the force would halve the time, giving 0.5. The band around it allows for
         // resistance and the pedal's rise, which do not scale with torque.
         return handling::secondsToSpeed(50.0f, {{"engineTorque", 2400}}) /
                handling::secondsToSpeed(50.0f);
     },
     0.4f, 0.6f},
    {"TorqueRaisedWhileDrivingActsAtOnce",
     [] { return acceleration(2400.0f) / acceleration(0.0f); }, 1.8f, 2.4f},
    {"MaxSpeedCapsTheSpeed",
     [] {
         // The upper bound is the cap itself, so overshoot fails; the lower one makes sure the car
         // really gets there within 20 s.
         return handling::topSpeed("D", 20.0f, {{"maxSpeed", 40}});
     },
     38.0f, 40.0f},
    {"ReverseCapsAtItsFractionOfMaxSpeed",
     [] {
         // 80 km/h times 0.25 gives a reverse cap of 20 km/h. The speed comes back positive
         // although the car moves backwards.
         return handling::topSpeed("R", 15.0f, {{"maxSpeed", 80}, {"reverseSpeedFraction", 0.25}});
     },
     19.0f, 20.0f},
    {"NeutralGivesNoDrive", [] { return handling::topSpeed("N", 5.0f); }, 0.0f, 0.0f},
    {"BrakingFrom50InTenToFifteenMetres", [] { return handling::brakingDistance(50.0f); }, 10.0f,
     15.0f},
    {"DoubledBrakeTorqueShortensTheStop",
     [] {
         // Stopping distance is v² / 2a, so twice the deceleration halves it. There is more room
         // above 0.5 than below because not all of the distance has to shrink with the torque.
         return handling::brakingDistance(50.0f, {{"brakeTorque", 6000}}) /
                handling::brakingDistance(50.0f);
     },
     0.45f, 0.6f},
    {"DragSlowsAFastCarMoreThanASlowOne",
     [] {
         // Neutral keeps engine braking out of the ratio. With the resistance figures of the
         // torque test below, 100 km/h gives about 353 N rolling plus 347 N drag, and 20 km/h
         // gives 353 plus 14: 700 / 367 is about 1.9.
         return handling::coastingDeceleration(100.0f, "N") /
                handling::coastingDeceleration(20.0f, "N");
     },
     1.6f, 2.3f},
    {"EngineBrakingInGearShortensTheRollOut",
     [] { return handling::coastingDistance(30.0f, "D") / handling::coastingDistance(30.0f, "N"); },
     0.35f, 0.7f},
    {"TurningCircleAtWalkingPaceNineToElevenMetres", [] { return handling::turningCircle(5.0f); },
     9.0f, 11.0f},
    {"TurningCircleWidensWithSpeed",
     [] { return handling::turningCircle(35.0f) / handling::turningCircle(5.0f); }, 1.5f, 5.0f},
};

class VehicleDriving : public testing::TestWithParam<DrivingCase> {};

TEST_P(VehicleDriving, MeasuresWithinRange) {
    const DrivingCase& c = GetParam();
    const float measured = c.measure();
    EXPECT_GE(measured, c.low) << c.name;
    EXPECT_LE(measured, c.high) << c.name;
}

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VehicleDriving, testing::ValuesIn(kCases),
                         [](const auto& p) { return p.param.name; });

// --- Acceleration follows from the torque -----------------------------------------------------

TEST(VehicleDrivingTorque, ZeroTo50LiesBetweenTheBareForceAndTheForceLessResistance) {
    // These figures repeat the car's tuning and are not read from it, so a change to its mass,
    // wheel radius or resistance has to be made here too.
    constexpr float kMass = 1200.0f;
    constexpr float kRadius = 0.32f;
    constexpr float kTarget = 50.0f / 3.6f;
    // Rolling resistance and drag at the target speed, as the prefab tunes them.
    const float resistance = 0.03f * kMass * 9.81f + 0.45f * kTarget * kTarget;
    // For 1200 the force is 1200 / 0.32 = 3750 N, so the fastest time is 1200 * 13.89 / 3750 =
    // 4.44 s. Taking off 440 N of resistance and adding the allowance gives a slowest time of
    // about 5.34 s.
    for (float torque : {800.0f, 1200.0f, 2400.0f}) {
        SCOPED_TRACE(torque);
        const float force = torque / kRadius;
        // Time is m * v / F. With no resistance at all this is a floor the real car cannot beat;
        // the other bound charges full resistance from the start, although drag is smaller at
        // lower speeds.
        const float fastest = kMass * kTarget / force;
        // The pedal takes a quarter second to rise; allow it and a frame either side.
        const float slowest = kMass * kTarget / (force - resistance) + 0.3f;
        const float measured = handling::secondsToSpeed(50.0f, {{"engineTorque", torque}});
        EXPECT_GT(measured, fastest);
        EXPECT_LT(measured, slowest);
    }
}

// --- Rolling out ------------------------------------------------------------------------------

struct RollOutCase {
    const char* name;
    // Applied after the engine has been started in Drive, so each row is one way of taking the
    // drive away from a car that had it.
    std::function<void(TestCar&)> setUp;
};

class VehicleRollOut : public testing::TestWithParam<RollOutCase> {};

TEST_P(VehicleRollOut, ComesToRestAndStaysThere) {
    TestCar t;
    t.startEngine(Gear::Drive);
    GetParam().setUp(t);
    t.hold({1.0f, 0.0f, 0.0f, false});  // throttle held: it must not drive
    t.launch(30.0f);
    t.frames(1);
    const float early = t.groundSpeed();
    t.run(2.0f);
    EXPECT_LT(t.groundSpeed(), early) << "it slows down";
    // At 30 km/h (8.33 m/s), rolling resistance of 0.03 g alone, about 0.29 m/s², stops the car in
    // some 28 s. A minute is therefore ample.
    t.run(60.0f);
    // An assertion, because comparing positions below means nothing while the car still rolls.
    ASSERT_TRUE(t.atRest()) << "still moving at " << t.groundSpeed() << " m/s";
    const platform::Vec2 stopped = t.position();
    t.run(5.0f);
    // Compared exactly: even a tiny drift per frame counts as creep.
    EXPECT_EQ(t.position(), stopped) << "no creep once at rest";
}

const RollOutCase kRollOuts[] = {
    {"Neutral", [](TestCar& t) { t.car().setGear(Gear::Neutral); }},
    {"EngineKilled", [](TestCar& t) { t.car().KillEngine(); }},
    {"NeutralByTheFlag", [](TestCar& t) { t.car().neutralGear = true; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, VehicleRollOut, testing::ValuesIn(kRollOuts),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Brakes, steering, handbrake, wheels -----------------------------------------------------

TEST(VehicleBrakes, StopTheCarAndNeverReverseIt) {
    for (float kmh : {20.0f, -10.0f}) {
        SCOPED_TRACE(kmh);
        TestCar t;
        // The gear matches the direction of travel, so the brake is the only thing opposing the
        // motion.
        t.startEngine(kmh > 0.0f ? Gear::Drive : Gear::Reverse);
        t.hold({0.0f, 1.0f, 0.0f, false});
        t.launch(kmh);
        // Plus or minus one, so speed times this is positive while the car moves the way it was
        // launched.
        const float forward = std::copysign(1.0f, kmh);
        // Starts at zero and only ever falls, so it stays exactly zero unless some frame sees the
        // car moving the other way. Looking at every frame catches a brief kick that the final
        // speed would hide.
        float least = 0.0f;
        for (int i = 0; i < 300; ++i) {
            t.frames(1);
            least = std::min(least, t.speedKmh() * forward);
        }
        EXPECT_TRUE(t.atRest());
        EXPECT_EQ(least, 0.0f) << "the brakes pushed it the other way";
    }
}

struct SteerCase {
    float steer;
    float yawSign;  // clockwise seen from above is positive
};

class VehicleSteering : public testing::TestWithParam<SteerCase> {};

TEST_P(VehicleSteering, TurnsTheCarTheWayTheWheelsPoint) {
    TestCar t;
    t.startEngine(Gear::Drive);
    t.launch(15.0f);
    t.hold({0.3f, 0.0f, GetParam().steer, false});
    const float before = t.car().gameObject().rotation().yawDegrees();
    t.run(1.0f);
    float turned = t.car().gameObject().rotation().yawDegrees() - before;
    // Brings the difference into -180 to 180, so crossing the end of the yaw range does no harm:
    // 350 becomes 350 - 360 = -10. It holds while the real turn stays under half a circle.
    turned -= 360.0f * std::round(turned / 360.0f);
    EXPECT_GT(turned * GetParam().yawSign, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VehicleSteering,
                         testing::Values(SteerCase{1.0f, 1.0f}, SteerCase{-1.0f, -1.0f}));

TEST(VehicleHandbrake, LetsTheTailSlideSoTheCarTurnsFurther) {
    // Index 0 is the run without the handbrake, index 1 the run with it; all else is equal.
    float turned[2] = {};
    float tailSlide[2] = {};
    for (int handbrake = 0; handbrake < 2; ++handbrake) {
        TestCar t;
        t.startEngine(Gear::Drive);
        t.launch(40.0f);
        t.hold({0.0f, 0.0f, 1.0f, handbrake == 1});
        const platform::GameObject& car = t.car().gameObject();
        const float before = car.rotation().yawDegrees();
        for (int i = 0; i < 60; ++i) {
            t.frames(1);
            // The car's origin lies midway between the axles and +z is forward, so the rear axle
            // is half a wheelbase behind it.
            const platform::Vec3 rearAxle =
                car.transformPoint({0.0f, 0.0f, -t.car().wheelBase / 2.0f});
            // The velocity of that point includes the car's spin. Its part along the car's right
            // is the slip of the tail, and the largest value over the run is kept.
            const float sideways =
                platform::Vec3::dot(t.car().rigidBody()->pointVelocity(rearAxle), car.right());
            tailSlide[handbrake] = std::max(tailSlide[handbrake], std::abs(sideways));
        }
        turned[handbrake] = car.rotation().yawDegrees() - before;
    }
    EXPECT_LT(tailSlide[0], 0.5f) << "without it the rear wheels hold";
    EXPECT_GT(tailSlide[1], 2.0f) << "m/s sideways at the rear axle";
    EXPECT_GT(turned[1], turned[0] * 1.3f);
}

TEST(VehicleWheels, FrontWheelsTurnWithTheSteeringInnerOneMore) {
    TestCar t;
    t.hold({0.0f, 0.0f, 1.0f, false});
    t.run(1.0f);
    auto yawOf = [&](const char* wheel) {
        float yaw = t.car().gameObject().findChild(wheel)->localRotation().yawDegrees();
        // Maps 0 to 360 onto -180 to 180, so a wheel turned slightly left reads -15 and not 345,
        // and the comparisons below keep their meaning.
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    };
    EXPECT_NEAR(t.car().steerAngle(), t.car().steerLock, 1e-3f);
    EXPECT_GT(yawOf("WheelLF"), 20.0f);
    // The inner wheel runs on a tighter circle about the same centre, so it needs the larger
    // angle.
    EXPECT_GT(yawOf("WheelRF"), yawOf("WheelLF")) << "turning right, the right wheel is inside";
    EXPECT_FLOAT_EQ(yawOf("WheelLR"), 0.0f);
    EXPECT_FLOAT_EQ(yawOf("WheelRR"), 0.0f);

    t.hold({});
    t.run(1.0f);
    EXPECT_FLOAT_EQ(yawOf("WheelLF"), 0.0f);
    EXPECT_FLOAT_EQ(yawOf("WheelRF"), 0.0f);
}

TEST(VehicleWheels, SteeringLockNarrowsWithSpeed) {
    TestCar t;
    const float atRest = t.car().currentSteerLock();
    // Half of the top speed should give a lock halfway between the two tuned ones: 40 and 10 would
    // give 25. The half-degree tolerance covers the speed lost in the frame that follows.
    t.launch(t.car().maxSpeed / 2.0f);
    t.frames(1);
    EXPECT_FLOAT_EQ(atRest, t.car().steerLock);
    EXPECT_NEAR(t.car().currentSteerLock(), (t.car().steerLock + t.car().steerLockAtSpeed) / 2.0f,
                0.5f);
}

}  // namespace
