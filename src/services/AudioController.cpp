/*
 * Plays clicks, music and game sounds through the engine's sound service and applies the saved
 * volumes. The first instance to wake takes the static pointer and marks its object persistent.
 * Its start() then sets the volumes and starts the music silently; PlayBackgroundMusic() makes it
 * audible. The free functions at the end reach the controller through the static pointer.
 */
#include "services/AudioController.h"

#include "data/GameKeys.h"
#include "data/SavedValues.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/SoundService.h"

AudioController* AudioController::instance = nullptr;

namespace {
// Shared by the silent start and the audible one, which differ only in volume, so a change here
// affects both.
platform::MusicRequest backgroundMusic(float volume,
                                       const std::vector<const platform::AudioClip*>& playlist) {
    platform::MusicRequest r;
    r.followedBy = playlist;
    r.volume = volume;
    r.loop = true;
    r.persist = true;
    r.fadeIn = 1.0f;
    r.fadeOut = 1.0f;
    r.fadeOutCurrent = 1.0f;
    return r;
}
}  // namespace

void AudioController::awake() {
    if (instance != nullptr) {
        // A duplicate takes its whole game object with it at once, so nothing of this object may
        // be used after the call.
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    gameObject().markPersistent();
}

void AudioController::onDestroy() {
    // Only the registered instance clears the pointer; a destroyed duplicate leaves it alone.
    if (instance == this) {
        instance = nullptr;
    }
}

void AudioController::start() {
    SettingGlobalSoundAndMusicVolume();
    // A silent click and a silent music start get the channels going on the first frame.
    engine().sound().playUI(uiButtonClickAudioClip, 0.0f);
    engine().sound().playMusic(backgroundMusicAudioClip,
                               backgroundMusic(0.0f, backgroundMusicPlaylist));
}

void AudioController::SettingGlobalSoundAndMusicVolume() {
    const float sounds = readSavedFloat(engine(), SavedFloats::GlobalSoundsVolume);
    const float ui = readSavedFloat(engine(), SavedFloats::GlobalUISoundsVolume);
    const float music = readSavedFloat(engine(), SavedFloats::GlobalMusicVolume);
    // One read for both masters, so a bad value is logged once.
    const float master = readSavedFloat(engine(), SavedFloats::GlobalVolume);
    // The master volume goes to the sound service and, below, to the application as well.
    engine().sound().setVolumes(master, music, sounds, ui);
    engine().app().setMasterVolume(master);
}

void AudioController::PlayUIButtonSound() {
    // Stopping first keeps quick presses from piling up clicks.
    engine().sound().stopAllUI();
    engine().sound().playUI(uiButtonClickAudioClip, std::nullopt);
}

void AudioController::PlayBackgroundMusic() {
    engine().sound().stopAllMusic();
    // The 1.0 is this request's own volume; the saved music volume is set separately, through
    // setVolumes().
    engine().sound().playMusic(backgroundMusicAudioClip,
                               backgroundMusic(1.0f, backgroundMusicPlaylist));
}

void AudioController::PlayHitSound(const std::string& kind) {
    // Any kind other than "cone" and "car" gets the barrier sound, even an empty or misspelled
    // one.
    const platform::AudioClip* clip = kind == "cone"  ? coneHitAudioClip
                                      : kind == "car" ? carHitAudioClip
                                                      : barrierHitAudioClip;
    // Emptied when there is no clip, so it doesn't go on naming an earlier sound.
    lastHitSound = clip != nullptr ? clip->name() : "";
    if (clip != nullptr) {
        engine().sound().playEffect(clip, 1.0f, false);
    }
}

void AudioController::PlayMomentSound(const std::string& moment) {
    // Unlike the hit sounds, an unknown moment has no fallback: it plays nothing and empties
    // lastMomentSound.
    const platform::AudioClip* clip = moment == "win"    ? levelWinAudioClip
                                      : moment == "lose" ? levelLoseAudioClip
                                      : moment == "fuel" ? fuelPickupAudioClip
                                                         : nullptr;
    lastMomentSound = clip != nullptr ? clip->name() : "";
    if (clip != nullptr) {
        engine().sound().playEffect(clip, 1.0f, false);
    }
}

void AudioController::StopAllMusic() {
    engine().sound().stopAllMusic();
}

void AudioController::PauseAllMusic() {
    // Mutes the music rather than stopping it, so ResumeAllMusic() only has to raise the volume.
    engine().sound().setMusicVolume(0.0f);
}

// Full volume, not the saved music volume: what the button promises is "music back on".
void AudioController::ResumeAllMusic() {
    engine().sound().setMusicVolume(1.0f);
}

void AudioController::ChangeVol(float newValue) {
    // Nothing is saved here, so the next SettingGlobalSoundAndMusicVolume() brings back the stored
    // master volume.
    engine().app().setMasterVolume(newValue);
}

void playButtonClick() {
    // Before a controller wakes, or after it is destroyed, the click is silently dropped; the two
    // functions below do the same.
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayUIButtonSound();
    }
}

void playHitSound(const std::string& kind) {
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayHitSound(kind);
    }
}

void playMomentSound(const std::string& moment) {
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayMomentSound(moment);
    }
}
