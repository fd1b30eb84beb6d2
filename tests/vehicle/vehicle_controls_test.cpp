// The control modes and their mapping, the keyboard and controller, the on-screen
// widgets driven by the pointer, and which car takes the player's input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PlayerInput.h"
#include "TestCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/DrivingActions.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace {

using platform::Gear;
using platform::InputState;
using platform::Vec2;
using platform::Vec3;
using platform::VehicleInput;
using vehicle_testing::json;
using vehicle_testing::TestCar;

// The process-wide input, mode and viewport go back to their defaults around every test.
class VehicleControls : public testing::Test {
  protected:
    // Reset before as well as after, so a test neither inherits state from an earlier one in the
    // same process nor leaves its own behind.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        platform::inputState() = InputState{};
        platform::setMobileControlMode(0);
        // The widget places and the y flip in VehicleTouch::pointer() are worked out for this
        // window size, so they must change together.
        platform::setTouchViewport(1280, 720);
    }
    static InputState& input() { return platform::inputState(); }
    /// The player's bindings, on an engine of their own with nothing saved.
    platform::InputBindings& bindings() {
        // Built on first use and then kept, so a test that never asks for bindings starts no extra
        // engine, and later calls return the same bindings.
        if (!bindingsRuntime_) {
            bindingsRuntime_ = std::make_unique<platform::HeadlessRuntime>();
            platform::addDrivingActions(bindingsRuntime_->engine().bindings());
        }
        return bindingsRuntime_->engine().bindings();
    }

  private:
    std::unique_ptr<platform::HeadlessRuntime> bindingsRuntime_;
};

// --- Modes and mapping ----------------------------------------------------------------------

TEST_F(VehicleControls, ModeOutsideTheRangeSelectsButtons) {
    for (int mode : {0, 1, 2, 3}) {
        platform::setMobileControlMode(mode);
        EXPECT_EQ(platform::mobileControlMode(), mode);
    }
    for (int mode : {-1, 4, 99}) {
        // Starting from 3 shows that the 0 comes from the fallback; otherwise it could simply be
        // left over from before.
        platform::setMobileControlMode(3);
        platform::setMobileControlMode(mode);
        EXPECT_EQ(platform::mobileControlMode(), 0) << mode;
    }
}

// got is worked out when gtest registers the cases, before any SetUp runs, so the mapping
// functions tested this way have to depend on their arguments alone.
struct SteerMapping {
    const char* name;
    float got;
    float expected;
};

class VehicleSteerMapping : public testing::TestWithParam<SteerMapping> {};

TEST_P(VehicleSteerMapping, MapsToTheSteering) {
    EXPECT_NEAR(GetParam().got, GetParam().expected, 0.02f);
}

// A device rolled by `degrees` (right edge down positive) holding gravity.
Vec3 rolled(float degrees) {
    // Lowering the right edge makes x negative: 25 degrees give about (-4.15, 8.89, 0), and 0
    // degrees give (0, 9.81, 0).
    const float r = degrees * platform::kDegToRad;
    return {-9.81f * std::sin(r), 9.81f * std::cos(r), 0.0f};
}

// TiltHalfLeft reaches half steering at 13.5 of 25 degrees and not at 12.5, because the dead zone
// takes up the first part of the range. TiltLyingBack has most of its gravity along z, yet still
// steers fully. No gravity, a window of zero width and a pointer that is NaN all mean straight on.
// WheelQuarter is 45 / 135, one third, while -400 is held at full left.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleSteerMapping,
    testing::Values(
        SteerMapping{"TiltLevel", platform::tiltSteer(rolled(0), 25), 0.0f},
        SteerMapping{"TiltInsideDeadZone", platform::tiltSteer(rolled(1.5f), 25), 0.0f},
        SteerMapping{"TiltFullRight", platform::tiltSteer(rolled(25), 25), 1.0f},
        SteerMapping{"TiltBeyondRange", platform::tiltSteer(rolled(60), 25), 1.0f},
        SteerMapping{"TiltHalfLeft", platform::tiltSteer(rolled(-13.5f), 25), -0.5f},
        SteerMapping{"TiltLyingBack", platform::tiltSteer({-9.81f * 0.5f, 3.0f, 7.9f}, 25), 1.0f},
        SteerMapping{"TiltNoGravity", platform::tiltSteer({0, 0, 0}, 25), 0.0f},
        SteerMapping{"PointerLeftEdge", platform::pointerSteer(0, 1280), -1.0f},
        SteerMapping{"PointerMiddle", platform::pointerSteer(640, 1280), 0.0f},
        SteerMapping{"PointerRightEdge", platform::pointerSteer(1280, 1280), 1.0f},
        SteerMapping{"PointerOutside", platform::pointerSteer(2000, 1280), 1.0f},
        SteerMapping{"PointerNoWindow", platform::pointerSteer(100, 0), 0.0f},
        SteerMapping{"PointerNeverSeen", platform::pointerSteer(std::nanf(""), 1280), 0.0f},
        SteerMapping{"WheelQuarter", platform::wheelSteer(45, 135), 1.0f / 3.0f},
        SteerMapping{"WheelPastLimit", platform::wheelSteer(-400, 135), -1.0f},
        SteerMapping{"StickRight", platform::joystickInput({1, 0}, 0.15f).steer, 1.0f},
        SteerMapping{"StickInsideDeadZone", platform::joystickInput({0.1f, 0.05f}, 0.15f).steer,
                     0.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleControls, JoystickUpIsThrottleDownIsBrake) {
    EXPECT_EQ(platform::joystickInput({0, 1}, 0.15f), (VehicleInput{1, 0, 0, false}));
    EXPECT_EQ(platform::joystickInput({0, -1}, 0.15f), (VehicleInput{0, 1, 0, false}));
    // The dead zone goes by the stick's length: (0.1, 0.1) is about 0.141 long, just inside 0.15.
    EXPECT_EQ(platform::joystickInput({0.1f, 0.1f}, 0.15f), VehicleInput{});
    // About 0.99 long, so well clear of the dead zone; up and right must both come through, and a
    // stick held up must not brake.
    const VehicleInput diagonal = platform::joystickInput({0.7f, 0.7f}, 0.15f);
    EXPECT_GT(diagonal.throttle, 0.6f);
    EXPECT_GT(diagonal.steer, 0.6f);
    EXPECT_EQ(diagonal.brake, 0.0f);
}

TEST_F(VehicleControls, ButtonsMapWithOpposingSteeringCancelling) {
    // The arguments are gas, brake, left and right, in that order.
    EXPECT_EQ(platform::buttonsInput(true, false, true, false), (VehicleInput{1, 0, -1, false}));
    EXPECT_EQ(platform::buttonsInput(false, true, false, true), (VehicleInput{0, 1, 1, false}));
    EXPECT_EQ(platform::buttonsInput(false, false, true, true).steer, 0.0f);
}

TEST_F(VehicleControls, CombiningTakesTheStrongestAndTheFurthest) {
    const VehicleInput a{0.4f, 0.0f, -0.3f, false};
    const VehicleInput b{0.9f, 0.2f, 0.6f, true};
    // Each pedal takes the larger value, the steering takes the one further from the middle with
    // its sign (0.6 over -0.3), and the handbrake is on if either has it on.
    EXPECT_EQ(platform::combineInputs(a, b), (VehicleInput{0.9f, 0.2f, 0.6f, true}));
    // The result is also brought into range, even against a neutral input: 2 becomes 1, a pedal at
    // -1 becomes 0, and a steer that is not a number becomes 0.
    EXPECT_EQ(platform::combineInputs({2.0f, -1.0f, NAN, false}, {}),
              (VehicleInput{1.0f, 0.0f, 0.0f, false}));
}

// --- Keyboard and controller ---------------------------------------------------------------

struct KeyCase {
    const char* key;
    VehicleInput expected;
};

class VehicleKeys : public VehicleControls, public testing::WithParamInterface<KeyCase> {};

TEST_P(VehicleKeys, MapToDriving) {
    input().keys.insert(GetParam().key);
    // No car is involved: the mapping depends only on the input state and the bindings passed in.
    EXPECT_EQ(platform::vehicle::keyboardInput(input(), bindings()), GetParam().expected);
}

// The lower-case "w" shows that the case of a key name does not matter. Q is bound to no driving
// action and must give a neutral input.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleKeys,
    testing::Values(KeyCase{"Up", {1, 0, 0, false}}, KeyCase{"w", {1, 0, 0, false}},
                    KeyCase{"Down", {0, 1, 0, false}}, KeyCase{"S", {0, 1, 0, false}},
                    KeyCase{"Left", {0, 0, -1, false}}, KeyCase{"A", {0, 0, -1, false}},
                    KeyCase{"Right", {0, 0, 1, false}}, KeyCase{"D", {0, 0, 1, false}},
                    KeyCase{"Space", {0, 0, 0, true}}, KeyCase{"Q", {0, 0, 0, false}}));

TEST_F(VehicleControls, ControllerSticksAndTriggersWithADeadZone) {
    // 0.1 lies inside the dead zone, so the steer expected below is 0, while the triggers come
    // through unchanged.
    input().leftStick = {0.1f, 0.0f};
    input().rightTrigger = 0.7f;
    input().leftTrigger = 0.2f;
    input().padButtons.insert("a");
    EXPECT_EQ(platform::vehicle::padInput(input(), bindings()), VehicleInput{})
        << "nothing until connected";
    input().controllerConnected = true;
    EXPECT_EQ(platform::vehicle::padInput(input(), bindings()),
              (VehicleInput{0.7f, 0.2f, 0.0f, true}));
    input().leftStick = {-1.0f, 0.0f};
    EXPECT_FLOAT_EQ(platform::vehicle::padInput(input(), bindings()).steer, -1.0f);
}

TEST_F(VehicleControls, GearKeysAndShoulderButtonsShiftOncePerPress) {
    // Here the keys go through a whole car, since a shift depends on how the input changes from
    // frame to frame.
    TestCar t;
    auto press = [&](bool pad, const char* name) {
        (pad ? input().padButtons : input().keys).insert(name);
        t.frames(3);  // held over several frames: one shift
        (pad ? input().padButtons : input().keys).erase(name);
        // A frame with the control up makes the next press a new one; without it, a second press
        // of the same button would look like the first still held.
        t.frames(1);
    };
    press(false, "R");
    EXPECT_EQ(t.car().gear(), Gear::Reverse);
    press(false, "N");
    EXPECT_EQ(t.car().gear(), Gear::Neutral);
    press(false, "F");
    EXPECT_EQ(t.car().gear(), Gear::Drive);
    input().controllerConnected = true;
    // The shoulder buttons move one step along Reverse, Neutral, Drive, so it takes two presses
    // down to reach Reverse and two up to get back.
    press(true, "leftshoulder");
    EXPECT_EQ(t.car().gear(), Gear::Neutral);
    press(true, "leftshoulder");
    EXPECT_EQ(t.car().gear(), Gear::Reverse);
    press(true, "leftshoulder");
    EXPECT_EQ(t.car().gear(), Gear::Reverse) << "nothing below reverse";
    press(true, "rightshoulder");
    press(true, "rightshoulder");
    EXPECT_EQ(t.car().gear(), Gear::Drive);
}

// The player moves the gas to I and the handbrake's pad button to the right shoulder: the
// car follows the bindings, and the keys they left do nothing.
TEST_F(VehicleControls, ARemappedThrottleDrivesTheCarAndTheOldKeyNoLonger) {
    TestCar t;
    platform::InputBindings& b = t.engine().bindings();
    const auto& throttle = platform::drivingAction(platform::DrivingAction::Throttle);
    ASSERT_TRUE(b.bind(throttle, platform::BindingSlot::Key, "I", platform::drivingActions()));
    // Throttle answers to both W and Up, one in each key slot, so both slots have to change before
    // the old keys go dead.
    ASSERT_TRUE(b.bind(throttle, platform::BindingSlot::AltKey, "", platform::drivingActions()));
    t.car().StartEngine();
    t.run(1.0f);

    input().keys.insert("W");
    input().keys.insert("Up");
    t.run(1.0f);
    EXPECT_NEAR(t.car().forwardSpeed(), 0.0f, 0.1f) << "W and Up are no longer the gas";
    input().keys.clear();

    input().keys.insert("I");
    t.run(1.0f);
    // The counterpart of the check above: the engine was running and the car able to move, so its
    // standing still came from the bindings.
    EXPECT_GT(t.car().forwardSpeed(), 3.0f);
    input().keys.clear();

    EXPECT_EQ(platform::vehicle::keyboardInput(input(), b), VehicleInput{});
    input().controllerConnected = true;
    // The right shoulder belongs to shift up at this point. Passing the list of all driving
    // actions lets bind() settle the clash, and the two actions end up with each other's button.
    ASSERT_TRUE(b.bind(platform::drivingAction(platform::DrivingAction::Handbrake),
                       platform::BindingSlot::Pad, "rightshoulder", platform::drivingActions()));
    input().padButtons.insert("rightshoulder");
    EXPECT_TRUE(platform::vehicle::padInput(input(), b).handbrake);
    EXPECT_EQ(platform::vehicle::gearControlsHeld(input(), b), 0u)
        << "shift up gave the button up and took the handbrake's a";
    input().padButtons = {"a"};
    // gearControlsHeld() returns a set of bits, one for each gear control held, so equality also
    // says that no other gear control is down.
    EXPECT_EQ(platform::vehicle::gearControlsHeld(input(), b),
              unsigned{platform::vehicle::kGearShiftUp});
}

// --- Which car listens ----------------------------------------------------------------------

json secondCar() {
    // Placed 10 m to the side so that the two cars do not touch. The name gives the path /Other
    // used to find it.
    return json::array({{{"prefab", "Car"}, {"name", "Other"}, {"position", {10, 0, 0}}}});
}

TEST_F(VehicleControls, OnlyTheActivePlayerVehicleTakesPlayerInput) {
    TestCar t(json::object(), secondCar());
    platform::VehicleController& first = t.car();
    auto& second = *t.engine().findByPath("/Other")->getComponent<platform::VehicleController>();
    auto* registry = t.engine().findObjectOfType<platform::VehicleRegistry>();
    ASSERT_EQ(registry->activePlayerVehicle(), &first);
    first.StartEngine();
    // Both engines run, so if the second car stays still it is for want of input and not of power.
    second.StartEngine();
    t.run(1.0f);

    input().keys.insert("Up");
    t.run(1.0f);
    EXPECT_GT(first.forwardSpeed(), 3.0f);
    EXPECT_EQ(second.forwardSpeed(), 0.0f);

    // The game activates another car: the lookup follows at once.
    first.gameObject().setActive(false);
    EXPECT_EQ(registry->activePlayerVehicle(), &second);
    // Up has been held since before the switch, so the second car picks it up without a new press.
    t.run(1.0f);
    EXPECT_GT(second.forwardSpeed(), 3.0f);

    second.isPlayer = false;
    // The first car is inactive and the second is no longer the player's, so neither qualifies and
    // the answer is null.
    EXPECT_EQ(registry->activePlayerVehicle(), nullptr);
}

TEST_F(VehicleControls, HeldInputDrivesACarThatIsNotThePlayers) {
    TestCar t(json{{"isPlayer", false}});
    t.startEngine(Gear::Drive);
    input().keys.insert("Up");
    t.run(1.0f);
    EXPECT_EQ(t.speedKmh(), 0.0f) << "the keyboard is the player's";
    // Held input is set on the car itself and does not ask whose car it is, so it works where the
    // keyboard did not.
    t.hold({1.0f, 0.0f, 0.0f, false});
    t.run(1.0f);
    EXPECT_GT(t.speedKmh(), 3.0f);
}

// --- On-screen controls ---------------------------------------------------------------------

// A reference-pixel rect at the bottom-left corner: pivot `offset` from the corner.
json uiRect(Vec2 offset, Vec2 size) {
    return {{"type", "UiRect"},
            {"fields",
             {{"anchorMin", {0, 0}},
              {"anchorMax", {0, 0}},
              {"offset", {offset.x, offset.y}},
              {"size", {size.x, size.y}}}}};
}

// The role decides what the button does; the name only gives its path. At 100 pixels square round
// its offset, Left covers x from 50 to 150 and Right from 200 to 300, so they do not overlap.
json holdButton(const char* name, const char* role, Vec2 offset) {
    return {{"name", name},
            {"components",
             {uiRect(offset, {100, 100}), {{"type", "HoldButton"}, {"fields", {{"role", role}}}}}}};
}

// Four groups as a scene lays them out; widgets at known places of a 1280 x 720 window.
json touchControls() {
    json buttons = {
        {"name", "Buttons"},
        {"children",
         {holdButton("Left", "left", {100, 100}), holdButton("Right", "right", {250, 100}),
          holdButton("Gas", "gas", {1180, 100}), holdButton("Brake", "brake", {1030, 100})}}};
    json tilt = {{"name", "Tilt"}, {"children", {holdButton("Gas", "gas", {1180, 100})}}};
    json wheel = {
        {"name", "Wheel"},
        {"children",
         {{{"name", "SteeringWheel"},
           {"components", {uiRect({200, 200}, {200, 200}), {{"type", "SteeringWheelControl"}}}}}}}};
    json stick = {
        {"name", "Joystick"},
        {"children",
         {{{"name", "Stick"},
           {"components", {uiRect({200, 200}, {200, 200}), {{"type", "JoystickControl"}}}},
           {"children", {{{"name", "Knob"}, {"components", {uiRect({0, 0}, {50, 50})}}}}}}}}};
    // components[1] is the JoystickControl, after the rect. The knob is given by its full path, so
    // the names Controls, Joystick, Stick and Knob must stay in step with it.
    stick["children"][0]["components"][1]["fields"] = {{"knob", "/Controls/Joystick/Stick/Knob"}};
    // VehicleTouchControls gets no fields, so it has to find its groups among its children. They
    // stand in the order of the modes, 0 to 3.
    return json::array({{{"name", "Controls"},
                         {"components", {{{"type", "VehicleTouchControls"}}}},
                         {"children", {buttons, tilt, wheel, stick}}}});
}

class VehicleTouch : public VehicleControls {
  protected:
    TestCar t{json::object(), touchControls()};
    platform::GameObject& group(const char* name) {
        return *t.engine().findByPath(std::string("/Controls/") + name);
    }
    platform::VehicleTouchControls& controls() {
        return *t.engine().findByPath("/Controls")->getComponent<platform::VehicleTouchControls>();
    }
    // The pointer in window pixels (y down) of the 1280 x 720 window.
    void pointer(Vec2 at, bool down) {
        // Callers count y from the bottom, like the widget offsets, and the input state counts it
        // from the top: (1180, 100) is stored as (1180, 620).
        input().mousePosition = {at.x, 720.0f - at.y};
        input().mouseLeft = down;
        // The widgets see the pointer as it stands when a frame runs, so a press, each step of a
        // drag and a release need a call of their own.
        t.frames(1);
    }
};

TEST_F(VehicleTouch, ShowsOnlyTheGroupOfTheModeInForce) {
    // The index is the mode: names[2] is the group for mode 2.
    const char* names[] = {"Buttons", "Tilt", "Wheel", "Joystick"};
    for (int mode = 0; mode < 4; ++mode) {
        platform::setMobileControlMode(mode);
        t.frames(1);
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(group(names[g]).activeSelf(), g == mode)
                << "mode " << mode << ", group " << names[g];
        }
    }
    // With the only car inactive there is no player vehicle, and even the group of the current
    // mode must hide.
    t.car().gameObject().setActive(false);
    t.frames(1);
    for (const char* name : names) {
        EXPECT_FALSE(group(name).activeSelf()) << name << " shown with no car to drive";
    }
}

TEST_F(VehicleTouch, HoldButtonsDriveTheCarWhileThePointerHoldsThem) {
    t.startEngine(Gear::Drive);
    pointer({1180, 100}, true);  // on Gas
    EXPECT_FLOAT_EQ(controls().currentInput().throttle, 1.0f);
    t.run(1.0f);
    EXPECT_GT(t.speedKmh(), 3.0f);
    pointer({1180, 100}, false);
    EXPECT_EQ(controls().currentInput(), VehicleInput{});
    pointer({100, 100}, true);  // on Left
    EXPECT_FLOAT_EQ(controls().currentInput().steer, -1.0f);
    // The mouse button has stayed down since Left was pressed, so sliding off a button is enough
    // to let it go.
    pointer({640, 360}, true);  // held, but on nothing
    EXPECT_EQ(controls().currentInput(), VehicleInput{});
}

TEST_F(VehicleTouch, TiltModeSteersByAccelerometerOrElseByThePointer) {
    platform::setMobileControlMode(platform::kControlModeTilt);
    t.frames(1);
    EXPECT_FLOAT_EQ(controls().currentInput().steer, 0.0f)
        << "no accelerometer and no pointer seen yet (a headless game): straight on";
    pointer({1280, 360}, false);
    EXPECT_FLOAT_EQ(controls().currentInput().steer, 1.0f) << "no accelerometer: the pointer's x";
    // The pointer still stands at the right edge, so a full left here shows that the accelerometer
    // goes before it. No frame runs in between: currentInput() reads the input state when it is
    // called.
    input().hasAccelerometer = true;
    input().acceleration = rolled(-25.0f);
    EXPECT_FLOAT_EQ(controls().currentInput().steer, -1.0f);
}

TEST_F(VehicleTouch, WheelTurnsByDraggingRoundItAndReturnsWhenLetGo) {
    platform::setMobileControlMode(platform::kControlModeWheel);
    // The wheel's group is shown only once a frame has run in the new mode, so this has to come
    // before the first grab.
    t.frames(1);
    auto& wheel =
        *group("Wheel").findChild("SteeringWheel")->getComponent<platform::SteeringWheelControl>();
    // The wheel's centre is at (200, 200). Grab it at the left and drag a quarter turn
    // clockwise, over the top; then on, past its lock.
    auto dragTo = [&](float degrees) {
        // 0 degrees is the left of the rim at (110, 200) and 90 degrees its top at (200, 290). A
        // radius of 90 keeps the grab inside the wheel's half width of 100.
        const float a = degrees * platform::kDegToRad;
        pointer({200 - 90 * std::cos(a), 200 + 90 * std::sin(a)}, true);
    };
    // The first step only grabs the wheel; the nine after it add 10 degrees each, 90 in all.
    for (int i = 0; i <= 9; ++i) {
        dragTo(static_cast<float>(i) * 10.0f);
    }
    EXPECT_NEAR(wheel.rotation(), 90.0f, 1.0f);
    EXPECT_NEAR(controls().currentInput().steer, 90.0f / 135.0f, 0.01f);
    // Drags on to 270 degrees, but the wheel stops at 135, where the steering is full.
    for (int i = 10; i <= 27; ++i) {
        dragTo(static_cast<float>(i) * 10.0f);
    }
    EXPECT_FLOAT_EQ(wheel.rotation(), 135.0f);
    EXPECT_FLOAT_EQ(controls().currentInput().steer, 1.0f);
    pointer({200, 290}, false);
    t.run(0.5f);
    // Exactly 0: the wheel comes to rest at the middle within half a second and does not merely
    // approach it.
    EXPECT_EQ(wheel.rotation(), 0.0f);
}

TEST_F(VehicleTouch, JoystickFollowsTheDragAndSpringsBack) {
    platform::setMobileControlMode(platform::kControlModeJoystick);
    t.frames(1);
    // The press has to land on the stick first; only then does the drag that follows move it.
    pointer({200, 200}, true);
    pointer({200, 300}, true);  // the whole half width up
    EXPECT_EQ(controls().currentInput(), (VehicleInput{1, 0, 0, false}));
    const auto* knob =
        t.engine().findByPath("/Controls/Joystick/Stick/Knob")->getComponent<platform::UiRect>();
    EXPECT_EQ(knob->offset, (Vec2{0, 100}));
    // 150 pixels from the centre, where the stick reaches 100. The drag stays in force outside the
    // widget's rect, since it began inside.
    pointer({350, 200}, true);  // beyond the rim to the right: kept to the circle
    EXPECT_FLOAT_EQ(controls().currentInput().steer, 1.0f);
    pointer({350, 200}, false);
    // The one frame run with the pointer up is enough; unlike the wheel, the stick needs no time
    // to return.
    EXPECT_EQ(controls().currentInput(), VehicleInput{});
    EXPECT_EQ(knob->offset, (Vec2{0, 0}));
}

TEST_F(VehicleTouch, APressThatStartsOffTheWidgetDoesNotGrabIt) {
    platform::setMobileControlMode(platform::kControlModeJoystick);
    t.frames(1);
    pointer({640, 360}, true);
    // The pointer slides onto the stick with the button already down. Had the press begun there,
    // this place would mean full throttle.
    pointer({200, 300}, true);
    EXPECT_EQ(controls().currentInput(), VehicleInput{});
}

TEST_F(VehicleTouch, KeyboardDrivesWhateverTheMode) {
    platform::setMobileControlMode(platform::kControlModeWheel);
    t.startEngine(Gear::Drive);
    // The wheel's group in this scene has no gas button, so the throttle can only come from the
    // key.
    input().keys.insert("W");
    t.run(1.0f);
    EXPECT_GT(t.speedKmh(), 3.0f);
}

}  // namespace
