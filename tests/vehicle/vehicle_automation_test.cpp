// The automation driver's vehicle operations on the test track: "input", "gear" and the
// "controlMode" state field.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace {

using nlohmann::json;
using platform::Gear;

// Sends JSON requests to an automation session over a headless game and checks both the answers
// and the car they act on. The fixture builds the runtime, registers the vehicle types and the
// track's scene file, then opens the session and adds the vehicle operations to it. A test calls
// start() before it uses car(), which looks up the player's vehicle in the same engine, so an
// answer can be compared with the car's real state. The control mode belongs to the process and
// not to the runtime, so it is set to 0 both before and after a test.
class VehicleAutomation : public testing::Test {
  protected:
    VehicleAutomation() {
        platform::HeadlessOptions options;
        options.contentDirectory = KERBSIDE_CONTENT_DIR;
        runtime = std::make_unique<platform::HeadlessRuntime>(options);
        platform::registerVehicleTypes(runtime->engine().types());
        runtime->engine().scenes().addFile(
            "TestTrack", std::string(KERBSIDE_CONTENT_DIR) + "/scenes/TestTrack.json");
        session = std::make_unique<platform::AutomationSession>(*runtime);
        platform::registerVehicleAutomation(*session);
        platform::setMobileControlMode(0);
    }
    ~VehicleAutomation() override {
        // The session was built on *runtime, so it has to go first.
        session.reset();
        runtime.reset();
        platform::setMobileControlMode(0);
    }

    json ask(const json& request) { return session->handle(request); }
    // ASSERT_EQ returns from the function it stands in, so a failure here ends start() and is
    // recorded, while the calling test goes on.
    void start() { ASSERT_EQ(ask({{"op", "start"}, {"scene", "TestTrack"}})["ok"], true); }
    // Looked up afresh at each call and dereferenced unchecked: it needs a started scene with an
    // active player vehicle.
    platform::VehicleController& car() {
        return *platform::VehicleRegistry::findActivePlayerVehicle(runtime->engine());
    }

    std::unique_ptr<platform::HeadlessRuntime> runtime;
    std::unique_ptr<platform::AutomationSession> session;
};

TEST_F(VehicleAutomation, InputAndGearDriveTheCar) {
    start();
    ASSERT_EQ(ask({{"op", "call"}, {"target", "VehicleController.StartEngine"}})["ok"], true);
    ASSERT_EQ(ask({{"op", "run"}, {"seconds", 1}})["ok"], true);
    const json geared = ask({{"op", "gear"}, {"gear", "D"}});
    ASSERT_EQ(geared["ok"], true) << geared.dump();
    EXPECT_EQ(geared["gear"], "D");

    const json held = ask({{"op", "input"}, {"throttle", 1}});
    ASSERT_EQ(held["ok"], true) << held.dump();
    ASSERT_EQ(ask({{"op", "run"}, {"seconds", 2}})["ok"], true);
    const json speed = ask({{"op", "field"}, {"target", "VehicleController.speed"}});
    EXPECT_GT(speed["value"].get<double>(), 10.0);

    // A later request changes only what it names.
    const json steered = ask({{"op", "input"}, {"steer", -0.5}, {"handbrake", true}});
    // The answer holds the whole input, not just the two keys sent: throttle 1 is left from the
    // earlier request and brake was never set.
    EXPECT_EQ(steered["input"],
              (json{{"throttle", 1.0}, {"brake", 0.0}, {"steer", -0.5}, {"handbrake", true}}));
    // Read from the controller itself, so an answer that only echoed the request would not be
    // enough. The values are exact in float, which is why == works.
    EXPECT_EQ(car().heldInput(), (platform::VehicleInput{1.0f, 0.0f, -0.5f, true}));

    // No time runs between this request and the check, so the gear has to change within the
    // request, with the car still rolling.
    ASSERT_EQ(ask({{"op", "gear"}, {"gear", "R"}})["ok"], true);
    EXPECT_EQ(car().gear(), Gear::Reverse);
}

// One request that must be refused. The name becomes the test's suffix, and says is a fragment the
// error text must contain, not the whole message.
struct BadRequest {
    const char* name;
    json request;
    const char* says;
};

class VehicleAutomationErrors : public VehicleAutomation,
                                public testing::WithParamInterface<BadRequest> {};

TEST_P(VehicleAutomationErrors, AnswerAnErrorAndChangeNothing) {
    start();
    // A valid throttle is held first so that a refused request that still cleared or changed
    // something would show. 0.25 is exact in float.
    ASSERT_EQ(ask({{"op", "input"}, {"throttle", 0.25}})["ok"], true);
    const json answer = ask(GetParam().request);
    EXPECT_EQ(answer["ok"], false);
    // value() gives an empty string when there is no "error" key, so a missing message fails this
    // check instead of throwing.
    EXPECT_NE(answer.value("error", "").find(GetParam().says), std::string::npos) << answer.dump();
    EXPECT_EQ(car().heldInput(), (platform::VehicleInput{0.25f, 0.0f, 0.0f, false}));
    // No gear request has succeeded, so Drive is the gear the car has had since the scene started.
    EXPECT_EQ(car().gear(), Gear::Drive);
}

// ThrottleAboveOne also carries a valid steer of 1: were the keys applied one by one, the held
// steer could end at 1 instead of 0. The other cases take wrong types (1 is not accepted for
// true), an unknown key, no key at all, and gear names, which are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleAutomationErrors,
    testing::Values(
        BadRequest{"ThrottleAboveOne",
                   {{"op", "input"}, {"throttle", 1.5}, {"steer", 1}},
                   "'throttle' must be a number from 0"},
        BadRequest{"BrakeNegative", {{"op", "input"}, {"brake", -0.1}}, "'brake'"},
        BadRequest{"SteerPastFullLock",
                   {{"op", "input"}, {"steer", -2}},
                   "'steer' must be a number from -1"},
        BadRequest{"SteerNotANumber", {{"op", "input"}, {"steer", "left"}}, "'steer'"},
        BadRequest{"HandbrakeNotABool",
                   {{"op", "input"}, {"handbrake", 1}},
                   "'handbrake' must be true or false"},
        BadRequest{"MisspeltKey", {{"op", "input"}, {"throtle", 1}}, "'throtle' is none of them"},
        BadRequest{"NothingToHold", {{"op", "input"}}, "at least one of"},
        BadRequest{"UnknownGear", {{"op", "gear"}, {"gear", "P"}}, "\"R\", \"N\" or \"D\""},
        BadRequest{"LowerCaseGear", {{"op", "gear"}, {"gear", "r"}}, "\"R\", \"N\" or \"D\""},
        BadRequest{"NoGear", {{"op", "gear"}}, "missing argument 'gear'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleAutomation, NeedAStartedGameAndAPlayerVehicle) {
    EXPECT_NE(
        ask({{"op", "input"}, {"throttle", 1}})["error"].get<std::string>().find("running game"),
        std::string::npos);
    EXPECT_NE(ask({{"op", "gear"}, {"gear", "D"}})["error"].get<std::string>().find("running game"),
              std::string::npos);
    start();
    // With no player vehicle left, the lookup behind car() has nothing to return, so the test does
    // not call it again.
    car().isPlayer = false;
    // Both elements are spelled json{...} because the loop's braced list needs elements of one
    // type.
    for (const json& request :
         {json{{"op", "input"}, {"throttle", 1}}, json{{"op", "gear"}, {"gear", "N"}}}) {
        const json answer = ask(request);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer["error"].get<std::string>().find("isPlayer"), std::string::npos)
            << answer.dump();
    }
}

TEST_F(VehicleAutomation, StateReportsTheControlModeAndSceneButtonsChangeIt) {
    EXPECT_EQ(ask({{"op", "state"}})["controlMode"], 0);
    // Set directly and not through the session, so the state answer has to read the process-wide
    // mode at each request.
    platform::setMobileControlMode(2);
    EXPECT_EQ(ask({{"op", "state"}})["controlMode"], 2);
    start();
    const json pressed =
        ask({{"op", "press"}, {"target", "VehicleTouchControls.SelectMode"}, {"arg", 3}});
    ASSERT_EQ(pressed["ok"], true) << pressed.dump();
    EXPECT_EQ(ask({{"op", "state"}})["controlMode"], 3);
}

}  // namespace

// A number past a field's range is refused before anything changes, and the car drives on.
// Each of these was once taken, and Box2D's asserts ended the process as the car drove.
TEST_F(VehicleAutomation, SetfieldRefusesNumbersPastAFieldsRangeAndTheCarDrivesOn) {
    start();
    struct Case {
        const char* target;
        const char* path;
        double value;
        const char* says;
    };
    // 3.4e38 lies just below the largest float, about 3.403e38, so it fits the field's type and
    // only the range check can refuse it. 1e-38 is positive but far below the lower end of 1.
    const Case cases[] = {
        {"VehicleController.mass", "/Car", 3.4e38,
         "VehicleController.mass: 3.4e+38 is outside the allowed range 1 to 1000000"},
        {"VehicleController.mass", "/Car", 1e-38, "1e-38 is outside the allowed range 1 to"},
        {"VehicleController.engineTorque", "/Car", 1e30,
         "VehicleController.engineTorque: 1e+30 is outside the allowed range 0 to 1000000"},
        {"VehicleController.wheelBase", "/Car", 1e30, "outside the allowed range 0 to 100"},
        {"RigidBody.mass", "/Car", 3.4e38, "RigidBody.mass: 3.4e+38 is outside"},
        {"CircleCollider.radius", "/Cones/Cone_0", 1e30,
         "CircleCollider.radius: 1e+30 is outside the allowed range 0 to 10000"},
        {"BoxCollider.density", "/Car/WheelLF", 3.4e38,
         "BoxCollider.density: 3.4e+38 is outside the allowed range 0 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const json read = {{"op", "field"}, {"target", c.target}, {"path", c.path}};
        const json before = ask(read);
        ASSERT_EQ(before["ok"], true) << before.dump();
        const json answer =
            ask({{"op", "setfield"}, {"target", c.target}, {"path", c.path}, {"value", c.value}});
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer.value("error", "").find(c.says), std::string::npos) << answer.dump();
        // Compared with the value read before the request, so a number that was stored and then
        // reported as an error would still fail.
        EXPECT_EQ(ask(read)["value"], before["value"]);
    }
    // The ends of a range are taken.
    EXPECT_EQ(
        ask({{"op", "setfield"}, {"target", "VehicleController.wheelBase"}, {"value", 100}})["ok"],
        true);
    // Puts an ordinary wheel base back in place of the 100, since the car is driven with it below.
    EXPECT_EQ(
        ask({{"op", "setfield"}, {"target", "VehicleController.wheelBase"}, {"value", 2.6}})["ok"],
        true);

    ASSERT_EQ(ask({{"op", "call"}, {"target", "VehicleController.StartEngine"}})["ok"], true);
    ASSERT_EQ(ask({{"op", "run"}, {"seconds", 1}})["ok"], true);
    // Throttle and steering together make the physics work with the fields as they now stand, so a
    // number that had slipped through would take effect in the next three seconds.
    ASSERT_EQ(ask({{"op", "input"}, {"throttle", 1}, {"steer", 0.5}})["ok"], true);
    ASSERT_EQ(ask({{"op", "run"}, {"seconds", 3}})["ok"], true);
    EXPECT_GT(ask({{"op", "field"}, {"target", "VehicleController.speed"}})["value"].get<double>(),
              5.0);
}
