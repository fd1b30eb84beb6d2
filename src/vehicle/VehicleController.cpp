// VehicleController: lifecycle, the engine, the gears and the fuel. The driving model is
// in VehicleDriving.cpp, the sounds in VehicleSound.cpp.
#include "vehicle/VehicleController.h"

#include <algorithm>

#include "PhysicsClock.h"
#include "PlayerInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {

void VehicleController::awake() {
    body_ = gameObject().getComponent<RigidBody>();
    // A missing body is logged and not fatal: update() still runs, so uses of body_ need a null
    // check.
    if (body_ == nullptr) {
        log::error("VehicleController on " + gameObject().path() +
                   " needs a RigidBody on the same object; the car will not move");
    }
    wheels_ = {gameObject().findChild("WheelLF"), gameObject().findChild("WheelRF"),
               gameObject().findChild("WheelLR"), gameObject().findChild("WheelRR")};
    syncMass();
}

void VehicleController::onEnable() {
    // Steps taken while the car was away are not the car's to drive.
    stepsSeen_ = vehicle::physicsStepsSoFar(engine());
    // A gear key already down at this moment is recorded as seen, so it does not shift until it is
    // released and pressed again.
    gearKeysHeld_ = vehicle::gearControlsHeld(inputState(), engine().bindings());
}

void VehicleController::onDisable() {
    stopSounds();
}

// The command comes first, so the engine, pedals and fuel all work from this frame's input. Fuel
// follows the pedal update because it burns by the applied throttle.
void VehicleController::update() {
    const float dt = engine().deltaTime();
    if (neutralGear) {
        direction_ = Gear::Drive;  // leaving neutral by the flag alone selects drive
    }
    takeCommand();
    updateEngine(dt);
    updatePedalAndSteering(dt);
    burnFuel(dt);
    syncMass();

    const long long steps = vehicle::physicsStepsSoFar(engine());
    // Drives once per physics step since the last update: with 100 seen and 103 now, drive() gets
    // 3, and on a quick frame it may get 0.
    drive(steps - stepsSeen_);
    stepsSeen_ = steps;

    turnWheels();
    updateRevs(dt);
    updateSound();
    if (body_ != nullptr) {
        velocityBeforeSteps_ = body_->velocity();
    }
}

// Restores the state from before the command, since takeCommand() records gear() as gearBefore
// ahead of applying the scripted gear. The engine start is replayed here because takeCommand()
// does not start it. An empty command returns control to the player's inputs.
void VehicleController::setScriptedCommand(std::optional<DriveCommand> command) {
    scripted_ = command;
    if (command) {
        setGear(command->gearBefore);
        if (command->engineStarted) {
            StartEngine();
        }
    }
}

// Fills command_ with what this frame acted on, whether it came from a script or from live input.
// A scripted command is not used up: it applies on each update until setScriptedCommand() changes
// it.
void VehicleController::takeCommand() {
    command_.gearBefore = gear();
    if (scripted_) {
        setGear(scripted_->gear);
        input_ = scripted_->input;
        gearKeysHeld_ = vehicle::gearControlsHeld(
            inputState(), engine().bindings());  // keys held now shift nothing later
    } else {
        readGearControls();
        input_ = gatherInput();
    }
    // Comparing counters catches a start made at any time since the last update, whoever called
    // StartEngine(); a refused start does not count.
    command_.engineStarted = startCount_ != startCountSeen_;
    startCountSeen_ = startCount_;
    command_.input = input_;
    command_.gear = gear();
}

// --- Engine ---------------------------------------------------------------------------------

void VehicleController::StartEngine() {
    // A second call while starting or running does nothing, so it cannot reset the start timer.
    if (engineState_ != EngineState::Off) {
        return;
    }
    if (fuelTank <= 0.0f) {
        log::info("VehicleController on " + gameObject().path() +
                  ": the tank is empty, the engine will not start");
        return;
    }
    engineState_ = EngineState::Starting;
    startTimer_ = 0.0f;
    ++startCount_;
    playStartSound();
}

void VehicleController::KillEngine() {
    engineState_ = EngineState::Off;
    pedal_ = 0.0f;
    stopSounds();
}

void VehicleController::updateEngine(float dt) {
    // burnFuel() acts only on a running engine, so this check is what stops one that is still
    // starting with an empty tank.
    if (engineState_ != EngineState::Off && fuelTank <= 0.0f) {
        KillEngine();  // stalled: out of fuel
        return;
    }
    if (engineState_ == EngineState::Starting) {
        // With a startupTime of 1 and frames of 0.4 s, the engine runs from the third update, when
        // the timer reaches 1.2.
        startTimer_ += dt;
        if (startTimer_ >= startupTime) {
            engineState_ = EngineState::Running;
        }
    }
}

void VehicleController::burnFuel(float dt) {
    if (!engineRunning()) {
        return;
    }
    // Fuel per second: 0.02 consumption at half throttle plus 0.005 idle burns 0.015. Negative
    // settings count as 0, so they cannot refill the tank.
    const float rate =
        std::max(0.0f, fuelConsumption) * appliedThrottle() + std::max(0.0f, idleFuelConsumption);
    fuelTank = std::max(0.0f, fuelTank - rate * dt);
    if (fuelTank <= 0.0f) {
        KillEngine();
    }
}

// --- Gears ----------------------------------------------------------------------------------

void VehicleController::setGear(Gear g) {
    // Neutral is a flag beside the direction and also resets the direction to Drive, so clearing
    // the flag later never brings back reverse.
    neutralGear = g == Gear::Neutral;
    direction_ = g == Gear::Reverse ? Gear::Reverse : Gear::Drive;
}

Gear VehicleController::gear() const {
    return neutralGear ? Gear::Neutral : direction_;
}

void VehicleController::readGearControls() {
    const unsigned held = vehicle::gearControlsHeld(inputState(), engine().bindings());
    // Keeps only the bits that were clear last time: 1 held before and 9 now gives 8.
    const unsigned pressed = held & ~gearKeysHeld_;
    // Stored before the early return, so keys pressed while another car is the active player do
    // not shift this one later.
    gearKeysHeld_ = held;
    if (pressed == 0 || !isActivePlayer()) {
        return;
    }
    if (const auto g = vehicle::gearRequested(pressed, gear())) {
        setGear(*g);
    }
}

// --- Input ----------------------------------------------------------------------------------

bool VehicleController::isActivePlayer() const {
    // More than one car may be marked isPlayer; only the one the registry finds takes the player's
    // controls.
    return isPlayer && VehicleRegistry::findActivePlayerVehicle(engine()) == this;
}

VehicleInput VehicleController::gatherInput() const {
    VehicleInput in = heldInput_.value_or(VehicleInput{});
    if (!isActivePlayer()) {
        // Held input works on cars without a player too; combining it with an empty input keeps
        // its values in range.
        return combineInputs(in, {});
    }
    const InputState& state = inputState();
    in = combineInputs(in, vehicle::keyboardInput(state, engine().bindings()));
    in = combineInputs(in, vehicle::padInput(state, engine().bindings()));
    if (const auto* touch = engine().findObjectOfType<VehicleTouchControls>()) {
        in = combineInputs(in, touch->currentInput());
    }
    return in;
}

}  // namespace platform
