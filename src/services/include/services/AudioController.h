#pragma once
// The audio facade: the button click, the background music, the sounds of hits and the
// saved volumes.
// Persistent singleton: the first one registers and survives scene loads; a later one
// destroys its own object.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class AudioClip;
}

class AudioController : public platform::Behaviour {
  public:
    static AudioController* instance;

    const platform::AudioClip* uiButtonClickAudioClip = nullptr;
    const platform::AudioClip* backgroundMusicAudioClip = nullptr;
    /// What a counted hit sounds like, by what was hit.
    const platform::AudioClip* coneHitAudioClip = nullptr;
    const platform::AudioClip* barrierHitAudioClip = nullptr;  ///< barriers and walls
    const platform::AudioClip* carHitAudioClip = nullptr;
    /// Name of the clip the last hit played ("" before any, or when it had no clip).
    std::string lastHitSound;
    /// The moments of a level: won, lost, fuel picked up.
    const platform::AudioClip* levelWinAudioClip = nullptr;
    const platform::AudioClip* levelLoseAudioClip = nullptr;
    const platform::AudioClip* fuelPickupAudioClip = nullptr;
    /// Name of the clip the last moment played ("" before any, or when it had no clip).
    std::string lastMomentSound;
    /// Tracks the background music plays after its own clip, in turn, before it comes round
    /// again; empty, the one clip loops.
    std::vector<const platform::AudioClip*> backgroundMusicPlaylist;

    /// Stops any click still sounding, then plays the click at the service's UI volume.
    void PlayUIButtonSound();
    /// Restarts the background music: volume 1, looping, kept across scene loads, with
    /// one-second fades.
    void PlayBackgroundMusic();
    /// Plays the hit of `kind` ("cone", "car"; anything else is a barrier or wall) once on
    /// the sound-effects channel.
    void PlayHitSound(const std::string& kind);
    /// Plays the sound of a level's moment ("win", "lose", "fuel") once on the
    /// sound-effects channel; an unknown moment plays nothing.
    void PlayMomentSound(const std::string& moment);
    /// Reads the saved volumes and applies them to the sound service and the engine.
    void SettingGlobalSoundAndMusicVolume();
    void StopAllMusic();
    void PauseAllMusic();
    void ResumeAllMusic();
    void ChangeVol(float newValue);

    void awake() override;
    void start() override;
    void onDestroy() override;
};

/// The click, if the audio facade exists (scenes started on their own may lack it).
void playButtonClick();
/// The hit of `kind`, if the audio facade exists.
void playHitSound(const std::string& kind);
/// The moment's sound, if the audio facade exists.
void playMomentSound(const std::string& moment);
