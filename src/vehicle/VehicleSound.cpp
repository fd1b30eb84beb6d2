// VehicleController: the engine's sounds on the sound-effects channel. The engine loop's
// pitch follows the revs; the start-up plays once per start; a solid hit thuds.
#include <algorithm>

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

void VehicleController::stopSounds() {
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
