// The engine's start-up, stall and kill; fuel; the gear selector; the registered face the
// game and its scenes use.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestCar.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace {

using platform::EngineState;
using platform::Gear;
using vehicle_testing::json;
using vehicle_testing::TestCar;

// Each test gets its own car with the engine off, so no start, gear or fuel level carries over
// from one to the next.
class VehicleEngine : public testing::Test {
  protected:
    TestCar t;
    platform::VehicleController& car() { return t.car(); }
};

TEST_F(VehicleEngine, StartsAfterTheStartUpSequence) {
    ASSERT_EQ(car().engineState(), EngineState::Off);
    car().StartEngine();
    EXPECT_EQ(car().engineState(), EngineState::Starting);
    t.run(0.7f);
    EXPECT_EQ(car().engineState(), EngineState::Starting) << "0.7 s into a 0.8 s start-up";
    // The two checks straddle the end of the sequence: 0.7 s is short of 0.8 s, and 0.85 s is just
    // past it.
    t.run(0.15f);
    EXPECT_EQ(car().engineState(), EngineState::Running);
    EXPECT_TRUE(car().engineRunning());
}

TEST_F(VehicleEngine, StartUpRunsOnGameTime) {
    car().StartEngine();
    // Frames still run at a scale of zero, but no game time passes. The 2 s below would finish the
    // start-up twice over if it counted real time.
    t.engine().setTimeScale(0.0f);
    t.run(2.0f);
    EXPECT_EQ(car().engineState(), EngineState::Starting) << "paused, the sequence waits";
    t.engine().setTimeScale(1.0f);
    // The whole sequence is still to come after the pause, so it takes the same 0.85 s as an
    // undisturbed start.
    t.run(0.85f);
    EXPECT_TRUE(car().engineRunning());
}

TEST_F(VehicleEngine, AStartRequestWhileStartingOrRunningStartsNothingNew) {
    car().StartEngine();
    t.run(0.4f);
    car().StartEngine();  // while starting: the sequence carries on from where it is
    // 0.4 + 0.45 = 0.85 s since the first request. Had the second one restarted the sequence, it
    // would run until 1.2 s and the next check would fail.
    t.run(0.45f);
    EXPECT_TRUE(car().engineRunning());
    car().StartEngine();  // while running
    EXPECT_TRUE(car().engineRunning());
    // Neither repeated request may be counted, whether it came during the start-up or after it.
    EXPECT_EQ(car().startCount(), 1);
}

TEST_F(VehicleEngine, KillStopsAtOnceAndCutsTheThrottle) {
    t.startEngine(Gear::Drive);
    t.hold({1.0f, 0.0f, 0.0f, false});
    t.run(1.0f);
    // Makes sure the throttle was really open, so that the zero below is the work of the kill.
    ASSERT_GT(car().appliedThrottle(), 0.9f);
    car().KillEngine();
    EXPECT_EQ(car().engineState(), EngineState::Off);
    // No frame runs between the kill and this line, so KillEngine itself has to clear the applied
    // throttle. The pedal is still held down and must not bring it back in the second that
    // follows.
    EXPECT_EQ(car().appliedThrottle(), 0.0f);
    const float speed = t.speedKmh();
    t.run(1.0f);
    EXPECT_LT(t.speedKmh(), speed) << "no drive after the kill";
}

TEST_F(VehicleEngine, KilledDuringStartUpNeverRuns) {
    car().StartEngine();
    t.run(0.3f);
    car().KillEngine();
    // Longer than the 0.8 s start-up, so a sequence left running would have reached Running by
    // now.
    t.run(2.0f);
    EXPECT_EQ(car().engineState(), EngineState::Off);
}

// --- Fuel -----------------------------------------------------------------------------------

struct FuelCase {
    const char* name;
    // When false the engine is never started and the row's gear is not used.
    bool engineOn;
    Gear gear;
    float throttle;
    // Burned per second with the pedal released: 0.25 over 2 s gives the 0.5 expected in the last
    // row.
    float idleRate;
    float expectedBurn;  // over 2 s, ±0.15 for the pedal's rise
};

class VehicleFuel : public testing::TestWithParam<FuelCase> {};

TEST_P(VehicleFuel, BurnsOnlyWhileRunningInProportionToThrottle) {
    const FuelCase& c = GetParam();
    TestCar t(json{{"fuelConsumption", 0.5}, {"idleFuelConsumption", c.idleRate}});
    if (c.engineOn) {
        t.startEngine(c.gear);
    }
    t.hold({c.throttle, 0.0f, 0.0f, false});
    // Read after the engine has started, so anything used up to that point stays out of the
    // figure.
    const float before = t.car().fuelTank;
    t.run(2.0f);
    // A pedal that takes a quarter second to rise can save at most 0.25 * 0.5 = 0.125, which fits
    // within the tolerance.
    EXPECT_NEAR(before - t.car().fuelTank, c.expectedBurn, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleFuel,
    testing::Values(FuelCase{"EngineOffThrottleHeld", false, Gear::Drive, 1.0f, 0.0f, 0.0f},
                    FuelCase{"IdlingInDrive", true, Gear::Drive, 0.0f, 0.0f, 0.0f},
                    FuelCase{"FullThrottle", true, Gear::Drive, 1.0f, 0.0f, 1.0f},
                    FuelCase{"HalfThrottle", true, Gear::Drive, 0.5f, 0.0f, 0.5f},
                    FuelCase{"RevvingInNeutral", true, Gear::Neutral, 1.0f, 0.0f, 1.0f},
                    FuelCase{"IdleConsumptionWhenTuned", true, Gear::Drive, 0.0f, 0.25f, 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VehicleFuelEmpty, StopsAtZeroStallsAndWillNotStartUntilRefuelled) {
    // At full throttle 0.3 lasts about 0.6 s, so the tank runs dry well inside the 2 s run.
    TestCar t(json{{"fuelTank", 0.3}, {"fuelConsumption", 0.5}});
    t.startEngine(Gear::Drive);
    t.hold({1.0f, 0.0f, 0.0f, false});
    t.run(2.0f);
    // Exact zero: the burn of the last frame has to be cut to what is left in the tank.
    EXPECT_EQ(t.car().fuelTank, 0.0f) << "never below zero";
    EXPECT_EQ(t.car().engineState(), EngineState::Off) << "stalled";

    t.car().StartEngine();
    t.run(1.0f);
    EXPECT_EQ(t.car().engineState(), EngineState::Off);
    // Still the first start only; a request refused for lack of fuel does not count.
    EXPECT_EQ(t.car().startCount(), 1);

    t.car().fuelTank = 10.0f;  // the game refuels
    // After refuelling the test asks for a start again; the request refused earlier is not relied
    // on.
    t.car().StartEngine();
    t.run(1.0f);
    EXPECT_TRUE(t.car().engineRunning());
}

TEST(VehicleFuelEmpty, AStartWithAnEmptyTankNeverBegins) {
    TestCar t(json{{"fuelTank", 0}});
    t.car().StartEngine();
    // Checked before any frame runs, so the refusal has to come from StartEngine itself, not from
    // a later stall.
    EXPECT_EQ(t.car().engineState(), EngineState::Off);
}

// --- Gears ----------------------------------------------------------------------------------

struct GearCase {
    const char* name;
    // Changes the gear by one route: the setter, a registered operation or a direct write to the
    // flag.
    std::function<void(platform::VehicleController&)> select;
    Gear expected;
};

class VehicleGears : public testing::TestWithParam<GearCase> {};

TEST_P(VehicleGears, SelectTheGearAndKeepTheNeutralFlagInStep) {
    TestCar t;
    GetParam().select(t.car());
    // Gives the controller a frame to turn a directly written flag into a gear before the two are
    // compared.
    t.frames(1);
    EXPECT_EQ(t.car().gear(), GetParam().expected);
    // Holds in both directions: the flag is set in Neutral and clear in every other gear.
    EXPECT_EQ(t.car().neutralGear, GetParam().expected == Gear::Neutral);
}

// Calls a registered operation the way a bound on-screen button would.
void callOp(platform::VehicleController& car, const char* op) {
    // Looked up by its registered name, as text. The assertion ends only this helper when the name
    // is unknown; the calling test carries on, so its own checks still run.
    const platform::OperationInfo* info = car.typeInfo()->operation(op);
    ASSERT_NE(info, nullptr) << op;
    info->call(car, {});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleGears,
    testing::Values(
        GearCase{"SetReverse", [](auto& c) { c.setGear(Gear::Reverse); }, Gear::Reverse},
        GearCase{"OpGearReverse", [](auto& c) { callOp(c, "GearReverse"); }, Gear::Reverse},
        GearCase{"OpGearNeutral", [](auto& c) { callOp(c, "GearNeutral"); }, Gear::Neutral},
        GearCase{"OpGearDriveFromReverse",
                 [](auto& c) {
                     // Starts from Reverse so that an operation which did nothing would leave the
                     // wrong gear and be noticed.
                     c.setGear(Gear::Reverse);
                     callOp(c, "GearDrive");
                 },
                 Gear::Drive},
        GearCase{"FlagWrittenTrueIsNeutral", [](auto& c) { c.neutralGear = true; }, Gear::Neutral},
        GearCase{"FlagClearedAfterNeutralIsDrive",
                 [](auto& c) {
                     c.setGear(Gear::Reverse);
                     c.neutralGear = true;
                     // The controller has to see the flag set before it is cleared. Without this
                     // frame both writes would fall between the same two updates and the change to
                     // Neutral would go unseen. The result is Drive: the Reverse chosen earlier is
                     // not restored.
                     c.engine().runFrame(vehicle_testing::kFrame);
                     c.neutralGear = false;
                 },
                 Gear::Drive}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VehicleGearsDriving, ReverseDrivesBackwardsAndDriveForwards) {
    for (Gear g : {Gear::Reverse, Gear::Drive}) {
        TestCar t;
        t.startEngine(g);
        t.hold({1.0f, 0.0f, 0.0f, false});
        t.run(1.0f);
        // The sign is flipped for Reverse, so -8 km/h counts as 8 and both gears share one
        // threshold.
        EXPECT_GT(t.speedKmh() * (g == Gear::Reverse ? -1.0f : 1.0f), 5.0f)
            << platform::gearLetter(g);
    }
}

// The brake pedal must not double as a reverse pedal: after 3 s of holding it, the gear is
// unchanged and the car has not moved off.
TEST(VehicleGearsDriving, BrakeAtAStandstillInDriveNeverEngagesReverse) {
    TestCar t;
    t.startEngine(Gear::Drive);
    t.hold({0.0f, 1.0f, 0.0f, false});
    t.run(3.0f);
    EXPECT_EQ(t.car().gear(), Gear::Drive);
    EXPECT_TRUE(t.atRest());
}

// --- What scenes and the game see ----------------------------------------------------------

TEST(VehicleRegisteredFace, FieldsAndOperationsTheGameAndScenesName) {
    TestCar t;
    const platform::TypeInfo* type = t.engine().types().find("VehicleController");
    ASSERT_NE(type, nullptr);
    // These names are a contract with scenes and game code, which refer to them as text. Renaming
    // a member therefore breaks them without any compile error, and this test is where it shows.
    for (const char* name :
         {"engineTorque", "brakeTorque", "maxSpeed", "fuelTankCapacity", "fuelTank"}) {
        const platform::FieldInfo* f = type->field(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->typeLabel, "float") << name;
        EXPECT_FALSE(f->readOnly) << name;
    }
    ASSERT_NE(type->field("engineRunning"), nullptr);
    // Scenes may read whether the engine runs but not set it; it changes through the operations
    // below.
    EXPECT_TRUE(type->field("engineRunning")->readOnly);
    ASSERT_NE(type->field("neutralGear"), nullptr);
    EXPECT_FALSE(type->field("neutralGear")->readOnly);
    for (const char* op :
         {"StartEngine", "KillEngine", "GearDrive", "GearNeutral", "GearReverse"}) {
        EXPECT_NE(type->operation(op), nullptr) << op;
    }
    // Shows that a registered operation reaches the controller, beyond merely being listed.
    callOp(t.car(), "StartEngine");
    EXPECT_TRUE(t.car().engineStarting());
}

}  // namespace
