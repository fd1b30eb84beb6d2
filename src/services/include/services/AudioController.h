#pragma once
// The audio facade: the button click, the background music and the saved volumes.
// Persistent singleton: the first one registers and survives scene loads; a later one
// destroys its own object.

#include "platform/core/Component.h"

namespace platform {
class AudioClip;
}

class AudioController : public platform::Behaviour {
public:
    static AudioController* instance;

    const platform::AudioClip* uiButtonClickAudioClip = nullptr;
    const platform::AudioClip* backgroundMusicAudioClip = nullptr;

    /// Stops any click still sounding, then plays the click at the service's UI volume.
    void PlayUIButtonSound();
    /// Restarts the background music: volume 1, looping, kept across scene loads, with
    /// one-second fades.
    void PlayBackgroundMusic();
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
