// VehicleController: the engine's sounds on the sound-effects channel. The engine loop's
// pitch follows the revs; the start-up plays once per start; a solid hit thuds; the tyres
// squeal while the car slides sideways or brakes hard at speed.
#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/SoundService.h"
#include "vehicle/VehicleController.h"

namespace platform {
namespace {

constexpr float kIdlePitch = 0.8f;
constexpr float kTopPitch = 2.0f;
// Velocity lost beyond the threshold that makes the loudest thud.
constexpr float kThudRange = 8.0f;
constexpr float kQuietestThud = 0.25f;
// Sideways speed of the body (m/s) at which the tyres start to squeal, and below which a
// squeal stops: the gap keeps a slide at the edge from stuttering.
constexpr float kSquealSlip = 2.0f;
constexpr float kSquealSlipEnd = 1.4f;
// Hard braking (or the handbrake) squeals above this ground speed, m/s.
constexpr float kSquealBrake = 0.7f;
constexpr float kSquealBrakeSpeed = 5.0f;
// Sideways speed of the loudest squeal, m/s.
constexpr float kLoudestSquealSlip = 6.0f;

const AudioClip* clipOr(const AudioClip* chosen, Engine& engine, const char* name) {
    return chosen != nullptr ? chosen : engine.assets().find<AudioClip>(name);
}

}  // namespace

void VehicleController::playStartSound() {
    if (const AudioClip* clip = clipOr(startSound, engine(), "EngineStart")) {
        startSoundId_ =
            engine().sound().playEffect(clip, std::clamp(engineVolume, 0.0f, 1.0f), false);
    }
}

void VehicleController::updateSound() {
    updateSqueal();
    if (!engineRunning()) {
        if (engineLoopPlaying_) {
            engine().sound().stopEffect(engineSoundId_);
            engineLoopPlaying_ = false;
            engineSoundId_ = 0;
        }
        return;
    }
    SoundService& sound = engine().sound();
    const float volume = std::clamp(engineVolume * (0.6f + 0.4f * appliedThrottle()), 0.0f, 1.0f);
    const float pitch = kIdlePitch + (kTopPitch - kIdlePitch) * revs_;
    if (!engineLoopPlaying_) {
        const AudioClip* clip = clipOr(engineSound, engine(), "Engine");
        if (clip == nullptr) {
            return;
        }
        engineSoundId_ = sound.playEffect(clip, volume, true);
        engineLoopPlaying_ = true;
    }
    sound.setEffect(engineSoundId_, volume, pitch);
}

void VehicleController::updateSqueal() {
    if (body_ == nullptr) {
        return;
    }
    const Vec3 v = body_->velocity();
    const Vec3 f = gameObject().forward();
    const float along = v.x * f.x + v.z * f.z;
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    const float slip = std::sqrt(std::max(0.0f, speed * speed - along * along));
    const bool braking =
        (input_.brake >= kSquealBrake || input_.handbrake) && speed > kSquealBrakeSpeed;
    const bool squealing = squealSoundId_ != 0;
    if (!(braking || slip > (squealing ? kSquealSlipEnd : kSquealSlip))) {
        stopSqueal();
        return;
    }
    const float volume = std::clamp(0.4f + 0.6f * slip / kLoudestSquealSlip, 0.4f, 1.0f) *
                         std::clamp(engineVolume, 0.0f, 1.0f);
    SoundService& sound = engine().sound();
    if (!squealing) {
        const AudioClip* clip = engine().assets().find<AudioClip>("TyreSqueal");
        if (clip == nullptr) {
            return;
        }
        squealSoundId_ = sound.playEffect(clip, volume, true);
    }
    sound.setEffect(squealSoundId_, volume, 1.0f);
}

void VehicleController::stopSqueal() {
    if (squealSoundId_ != 0) {
        engine().sound().stopEffect(squealSoundId_);
        squealSoundId_ = 0;
    }
}

void VehicleController::stopSounds() {
    stopSqueal();
    SoundService& sound = engine().sound();
    if (startSoundId_ != 0) {
        sound.stopEffect(startSoundId_);
        startSoundId_ = 0;
    }
    if (engineLoopPlaying_) {
        sound.stopEffect(engineSoundId_);
        engineLoopPlaying_ = false;
        engineSoundId_ = 0;
    }
}

void VehicleController::playThud(float impactSpeed) {
    if (!(impactSpeed > thudSpeed)) {
        return;
    }
    if (const AudioClip* clip = clipOr(thudSound, engine(), "Thud")) {
        const float volume = std::clamp(
            kQuietestThud + (impactSpeed - thudSpeed) / kThudRange * (1.0f - kQuietestThud),
            kQuietestThud, 1.0f);
        engine().sound().playEffect(clip, volume, false);
    }
}

void VehicleController::onCollisionEnter(const Collision& collision) {
    (void)collision;
    if (body_ == nullptr) {
        return;
    }
    // The hit's strength is the velocity the car lost or gained in it: a wall stops it
    // hard, a cone it brushes aside barely changes it.
    playThud((body_->velocity() - velocityBeforeSteps_).length());
}

}  // namespace platform
