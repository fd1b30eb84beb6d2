#pragma once
// The mobile control modes and the on-screen controls that drive the player's car.
//
// The mode is one setting for the whole process (buttons, tilt, wheel, joystick); the
// keyboard and game controllers drive in every mode besides. Only the on-screen group of
// the mode in force is active, and only while there is an active player vehicle. There is
// one pointer. docs/vehicle.md describes each mode.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "vehicle/VehicleController.h"

namespace platform {

class GameObject;

inline constexpr int kControlModeButtons = 0;
inline constexpr int kControlModeTilt = 1;
inline constexpr int kControlModeWheel = 2;
inline constexpr int kControlModeJoystick = 3;
inline constexpr int kControlModeCount = 4;

/// The mobile control mode in force (0 until set).
int mobileControlMode();
/// Selects a mode; a value outside 0..3 selects 0 (buttons).
void setMobileControlMode(int mode);

// --- Mapping (pure functions) --------------------------------------------------------------

/// Mode 0: gas and brake in full, left and right cancelling each other.
VehicleInput buttonsInput(bool gas, bool brake, bool left, bool right);
/// Mode 1 with an accelerometer: the device's roll (right edge down steers right) over
/// rangeDegrees gives full lock; 2 degrees either side of level steer nothing. A reading
/// with no gravity in it (free fall, no data) steers nothing.
float tiltSteer(Vec3 acceleration, float rangeDegrees);
/// Mode 1 without one: the pointer's x across a window `windowWidth` pixels wide, the left
/// edge full left and the right edge full right, with a small dead zone in the middle.
/// An empty window steers nothing.
float pointerSteer(float pointerX, float windowWidth);
/// Mode 2: the wheel's rotation (degrees, clockwise positive) over maxDegrees.
float wheelSteer(float wheelDegrees, float maxDegrees);
/// Mode 3: a stick offset in the unit circle (x right, y up). Inside deadZone nothing;
/// beyond it each axis is rescaled to reach 1 at the rim. Up is throttle, down brake.
VehicleInput joystickInput(Vec2 stick, float deadZone);

// --- The pointer's window ----------------------------------------------------------------

/// The size in pixels of the window the pointer moves in. The desktop runtime sets it
/// when the window opens and whenever it changes size; until then (and headless) it is
/// the 1280 x 720 reference canvas. Sizes below 1 pixel are ignored.
void setTouchViewport(int width, int height);
Vec2 touchViewport();

// --- Widgets -------------------------------------------------------------------------------

enum class HoldRole { Gas, Brake, Left, Right, Handbrake };

/// An on-screen button that counts as held while the pointer holds it down inside the
/// button's rect (sliding onto it while held counts too). Its Image, when it has one, is
/// drawn brighter while held.
class HoldButton : public Behaviour {
  public:
    HoldRole role = HoldRole::Gas;

    /// Held by the pointer (as of this frame's update) or by hold().
    bool pressed() const { return pointerHeld_ || codeHeld_; }
    /// Holds the button from code until released with hold(false).
    void hold(bool held) { codeHeld_ = held; }

    void start() override;
    void update() override;
    void onDisable() override;

  private:
    bool pointerHeld_ = false;
    bool codeHeld_ = false;
    bool shaded_ = false;
    Color baseColor_{};
};

/// An on-screen steering wheel. A press inside its rect grabs it; while held, the pointer's
/// angle round the rect's centre turns it (clockwise steers right), up to maxRotation
/// either way. Let go, it returns to the middle at returnSpeed. `marker`, when set, is a UI
/// child moved round the rim (by its UiRect offset) to show the rotation.
class SteeringWheelControl : public Behaviour {
  public:
    float maxRotation = 135.0f;  ///< degrees either way
    float returnSpeed = 540.0f;  ///< degrees per second
    GameObject* marker = nullptr;

    /// Degrees, clockwise positive.
    float rotation() const { return rotation_; }
    float steer() const { return wheelSteer(rotation_, maxRotation); }
    /// Turns the wheel from code (tests, a backend with its own gestures).
    void setRotation(float degrees);

    void update() override;
    void onDisable() override;

  private:
    void placeMarker();
    bool dragging_ = false;
    bool pointerWasDown_ = false;
    float lastAngle_ = 0.0f;
    float rotation_ = 0.0f;
};

/// An on-screen joystick. A press inside its rect grabs the stick; while held, the
/// pointer's offset from the centre over half the rect's width is the stick (kept to the
/// unit circle). Let go, it springs back to the middle. `knob`, when set, is a UI child
/// moved with the stick.
class JoystickControl : public Behaviour {
  public:
    float deadZone = 0.15f;
    GameObject* knob = nullptr;

    /// x right, y up, inside the unit circle.
    Vec2 stick() const { return stick_; }
    VehicleInput input() const { return joystickInput(stick_, deadZone); }
    /// Sets the stick from code, kept to the unit circle.
    void setStick(Vec2 stick);

    void update() override;
    void onDisable() override;

  private:
    void placeKnob();
    bool dragging_ = false;
    bool pointerWasDown_ = false;
    Vec2 stick_{};
};

/// The on-screen controls of the player's car: activates the group of the mode in force
/// and gathers its widgets into one input, which the active player vehicle reads.
///
/// On a desktop most players drive with keys or a pad, and on-screen pedals would only
/// hide the lot. With a keyStrip set, the mode's group (and the pointerOnly objects, such
/// as the control-mode card) show only while the player uses a mouse or touch screen
/// (InputState::lastDevice) or has picked a mode other than buttons, which only a pointer
/// can work; otherwise the key strip shows, or padStrip when a pad was used last.
class VehicleTouchControls : public Behaviour {
  public:
    /// The group of each mode, by mode number; when empty, the first four children.
    std::vector<GameObject*> modeGroups;
    /// Mode 1: the roll in degrees that gives full lock.
    float tiltRange = 25.0f;
    /// The key hints shown instead of on-screen controls; null: the controls always show.
    GameObject* keyStrip = nullptr;
    /// The pad's hints, shown instead of keyStrip after a pad was used (null: keyStrip).
    GameObject* padStrip = nullptr;
    /// Objects that show and hide with the on-screen controls.
    std::vector<GameObject*> pointerOnly;
    /// Whether the on-screen controls are shown (as of this frame's update).
    bool onScreenControlsShown = false;

    /// The group of `mode`, or null when there is none.
    GameObject* groupFor(int mode) const;
    /// Selects the process's mobile control mode (setMobileControlMode), for buttons in
    /// scenes; the groups follow in this frame's update.
    void SelectMode(int mode) { setMobileControlMode(mode); }
    /// What the active group's widgets ask for now (nothing when no group is active). In
    /// tilt mode the accelerometer, or else the pointer's x, steers.
    VehicleInput currentInput() const;

    void update() override;
};

}  // namespace platform
