#pragma once
// The drivable car: a behaviour on the car's root object, which carries a dynamic
// RigidBody. It runs the engine (start-up, stall, fuel), the gear selector and the
// top-down driving model, reads the driver's input and turns the front wheels.
//
// The model acts once per physics step; every tuning value below is read each step, so a
// value raised at run time takes effect at once. Player sources reach only the active
// player vehicle (VehicleRegistry.h); setHeldInput() reaches any car. docs/vehicle.md
// describes the driving model, the engine, the gears and the input sources.

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class RigidBody;
class AudioClip;
class GameObject;
struct Collision;

/// What a driver asks of the car in one frame.
struct VehicleInput {
    float throttle = 0.0f;  ///< 0..1
    float brake = 0.0f;     ///< 0..1
    float steer = 0.0f;     ///< -1 full left .. 1 full right
    bool handbrake = false;
    friend bool operator==(const VehicleInput&, const VehicleInput&) = default;
};

/// Throttle and brake from the strongest source, steering from the one pushed furthest,
/// the handbrake from either; each value kept to its range.
VehicleInput combineInputs(const VehicleInput& a, const VehicleInput& b);

enum class Gear { Reverse, Neutral, Drive };

/// The gear's letter on the selector: "R", "N" or "D".
const char* gearLetter(Gear gear);
/// The gear for "R", "N" or "D" (exact, upper case), or nothing.
std::optional<Gear> gearFromLetter(std::string_view letter);

enum class EngineState { Off, Starting, Running };

/// What the car took from its driver in one frame's update: the gear it stood in when the
/// frame began (the on-screen selector shifts between frames), whether a start-up sequence
/// was begun since the last update, the combined input and the gear after the gear keys.
/// Recording these for every frame, with the frame's time, is enough to drive the same
/// attempt again step for step (vehicle/DriveRecording.h).
struct DriveCommand {
    Gear gearBefore = Gear::Drive;
    bool engineStarted = false;
    VehicleInput input{};
    Gear gear = Gear::Drive;
    friend bool operator==(const DriveCommand&, const DriveCommand&) = default;
};

class VehicleController : public Behaviour {
  public:
    // --- Read and written by the game (32-bit floats) ------------------------------------
    float engineTorque = 1200.0f;     ///< N·m at the driven (rear) wheels, all together
    float brakeTorque = 3000.0f;      ///< N·m at all four wheels together
    float maxSpeed = 160.0f;          ///< km/h forward
    float fuelTankCapacity = 100.0f;  ///< units
    float fuelTank = 100.0f;          ///< units left
    /// The neutral flag: true is neutral (docs/vehicle.md, Gears).
    bool neutralGear = false;

    // --- Tuning (scene content per car) ----------------------------------------------------
    /// kg; above 0 it is the body's mass (written into the RigidBody), else the body's own.
    float mass = 1200.0f;
    float wheelBase = 2.6f;              ///< m between the axles, centred on the object
    float trackWidth = 1.55f;            ///< m between left and right wheels
    float wheelRadius = 0.32f;           ///< m
    float steerLock = 28.0f;             ///< degrees at rest
    float steerLockAtSpeed = 6.0f;       ///< degrees at maxSpeed
    float steerSpeed = 3.0f;             ///< full lock per second, towards the input
    float frontGrip = 1.0f;              ///< sideways friction coefficient of the front axle
    float rearGrip = 1.05f;              ///< ... and of the rear axle
    float rollingResistance = 0.03f;     ///< coefficient: force = c * m * g
    float drag = 0.45f;                  ///< N per (m/s)^2
    float engineBraking = 400.0f;        ///< N at the rear wheels, in gear, throttle released
    float reverseSpeedFraction = 0.25f;  ///< reverse top speed as a fraction of maxSpeed
    float throttleRise = 4.0f;           ///< pedal travel per second when pressed
    float fuelConsumption = 0.5f;        ///< units per second at full throttle
    float idleFuelConsumption = 0.0f;    ///< units per second while running
    float handbrakeTorque = 1200.0f;     ///< N·m at the rear wheels
    float handbrakeGrip = 0.25f;         ///< rear grip factor with the handbrake on
    float startupTime = 0.8f;            ///< s of game time from StartEngine to running
    /// Marked as the player's car: takes the player's input while active.
    bool isPlayer = false;

    // --- Sound (asset references; null looks up "Engine", "EngineStart", "Thud"; the tyres
    // squeal with "TyreSqueal") ------------------------------------------------------------
    const AudioClip* engineSound = nullptr;
    const AudioClip* startSound = nullptr;
    const AudioClip* thudSound = nullptr;
    float engineVolume = 0.6f;
    /// m/s of velocity lost in a hit below which it makes no thud.
    float thudSpeed = 1.5f;

    // --- Engine ----------------------------------------------------------------------------
    /// Starts the start-up sequence when the engine is off and there is fuel; otherwise
    /// does nothing.
    void StartEngine();
    /// Stops the engine at once and cuts the throttle.
    void KillEngine();
    EngineState engineState() const { return engineState_; }
    bool engineRunning() const { return engineState_ == EngineState::Running; }
    bool engineStarting() const { return engineState_ == EngineState::Starting; }
    /// Start-up sequences begun so far (each StartEngine that did start one).
    int startCount() const { return startCount_; }

    // --- Gears -------------------------------------------------------------------------------
    void setGear(Gear gear);
    Gear gear() const;
    void GearDrive() { setGear(Gear::Drive); }
    void GearNeutral() { setGear(Gear::Neutral); }
    void GearReverse() { setGear(Gear::Reverse); }

    // --- Input -------------------------------------------------------------------------------
    /// Holds an input on this car until changed (nothing: released). Combined with the
    /// player's sources each frame.
    void setHeldInput(std::optional<VehicleInput> input) { heldInput_ = input; }
    const std::optional<VehicleInput>& heldInput() const { return heldInput_; }
    /// The combined input of the last frame, before smoothing.
    const VehicleInput& lastInput() const { return input_; }
    /// Whether this is the car the player's sources drive now.
    bool isActivePlayer() const;
    /// What this frame's update took from the driver (see DriveCommand).
    const DriveCommand& lastCommand() const { return command_; }
    /// Drives the car from a recording, called between frames as the on-screen controls
    /// act: selects the command's gearBefore and begins the start-up when it says one was
    /// begun, and the next updates take its input and gear instead of the player's
    /// sources, the held input and the gear controls. Nothing: the driver drives again.
    void setScriptedCommand(std::optional<DriveCommand> command);
    bool scripted() const { return scripted_.has_value(); }

    // --- What the model does now ---------------------------------------------------------
    /// The throttle pedal as the engine sees it: the input's throttle, risen at
    /// throttleRise; 0 while the engine is not running.
    float appliedThrottle() const { return engineRunning() ? pedal_ : 0.0f; }
    /// The front wheels' angle in degrees, positive to the right.
    float steerAngle() const { return steerPosition_ * currentSteerLock(); }
    /// The steering lock at the current speed, degrees.
    float currentSteerLock() const;
    /// Speed along the car's forward axis in km/h (negative backwards).
    float forwardSpeed() const;
    /// 0 at idle .. 1 at the limiter: what the engine sound follows.
    float revs() const { return revs_; }
    /// The tyres are squealing: sliding sideways or braking hard at speed.
    bool squealing() const { return squealSoundId_ != 0; }
    RigidBody* rigidBody() const { return body_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    struct Wheels {
        GameObject* leftFront = nullptr;
        GameObject* rightFront = nullptr;
        GameObject* leftRear = nullptr;
        GameObject* rightRear = nullptr;
    };
    void updateEngine(float dt);
    void burnFuel(float dt);
    void readGearControls();
    void takeCommand();
    VehicleInput gatherInput() const;
    void updatePedalAndSteering(float dt);
    void syncMass();
    void drive(long long steps);
    void turnWheels();
    void updateRevs(float dt);
    void updateSound();
    void playStartSound();
    void stopSounds();
    void playThud(float impactSpeed);
    void updateSqueal();
    void stopSqueal();

    RigidBody* body_ = nullptr;
    Wheels wheels_;
    EngineState engineState_ = EngineState::Off;
    float startTimer_ = 0.0f;
    int startCount_ = 0;
    Gear direction_ = Gear::Drive;  // drive or reverse: what leaving neutral selects
    std::optional<VehicleInput> heldInput_;
    VehicleInput input_{};
    DriveCommand command_{};
    std::optional<DriveCommand> scripted_;
    int startCountSeen_ = 0;
    float pedal_ = 0.0f;
    float steerPosition_ = 0.0f;  // -1..1 of the current lock
    float revs_ = 0.0f;
    long long stepsSeen_ = 0;
    Vec3 velocityBeforeSteps_{};
    // Edges of the gear keys and buttons, so holding one shifts once.
    unsigned gearKeysHeld_ = 0;
    int startSoundId_ = 0;
    int engineSoundId_ = 0;
    bool engineLoopPlaying_ = false;
    int squealSoundId_ = 0;  // 0: the tyres are quiet
};

}  // namespace platform
