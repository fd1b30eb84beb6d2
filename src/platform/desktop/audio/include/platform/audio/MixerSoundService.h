#pragma once
// The desktop SoundService: plays clips through SDL2_mixer.
//
// It never throws: without a usable audio device it logs one warning and plays on SDL's
// "dummy" driver. Only one service may exist at a time (SDL_mixer is global); a second
// one logs an error and stays mute. Music changes hand over in update(), which the game
// loop calls every frame. docs/desktop.md describes devices, clips, volumes, channel
// groups, music fades, pitch and pausing.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/SoundService.h"

namespace platform {

namespace audio {
class AudioDevice;
class ChannelGroup;
class ClipCache;
class Mixer;
class MusicPlayer;
class PitchVoice;
}  // namespace audio

class MixerSoundService : public SoundService {
  public:
    /// The volume of a UI sound played with no volume of its own.
    static constexpr float kDefaultUiVolume = 1.0f;

    /// Opens the audio device (or the silent fallback) and plays clips from contentDir.
    explicit MixerSoundService(std::filesystem::path contentDir);
    /// The same, with the mixer commands going through `mixer` (a test's wrapper around the
    /// SDL_mixer one); null means SDL_mixer's.
    MixerSoundService(std::filesystem::path contentDir, std::unique_ptr<audio::Mixer> mixer);
    ~MixerSoundService() override;
    MixerSoundService(const MixerSoundService&) = delete;
    MixerSoundService& operator=(const MixerSoundService&) = delete;

    void setVolumes(float master, float music, float sounds, float ui) override;
    /// Sets the music group volume (the `music` of setVolumes), e.g. from a settings slider.
    void setMusicVolume(float value) override;
    int playUI(const AudioClip* clip, std::optional<float> volume) override;
    void stopAllUI() override;
    int playMusic(const AudioClip* clip, const MusicRequest& request) override;
    void stopAllMusic() override;
    /// Returns 0 when the clip cannot be loaded or all effect channels are busy.
    int playEffect(const AudioClip* clip, float volume, bool loop) override;
    /// Ids of effects that have ended are ignored.
    void setEffect(int id, float volume, float pitch) override;
    void stopEffect(int id) override;

    /// Once per frame: starts music waiting for a fade-out to end and frees the channels of
    /// one-shot effects that have played out.
    void update();
    /// Pauses (true) or resumes (false) all sound and music, each where it was.
    void pause(bool paused);

    /// Sound goes to no device (the fallback, or SDL_AUDIODRIVER=dummy).
    bool isSilent() const;
    bool isPaused() const { return paused_; }
    /// Music is playing, fading out, or waiting to start after a fade-out.
    bool isMusicPlaying() const;
    /// The gain applied to the current music: master x music x its request's volume
    /// (0 with no music, or while paused).
    float effectiveMusicVolume() const;
    /// The gain applied to a playing UI sound or effect, by id (0 when it is not playing).
    float effectiveVolume(int id) const;

  private:
    bool ready() const;
    void applyGains();
    void keepPaused();
    audio::PitchVoice& voice(int channel);

    std::unique_ptr<audio::AudioDevice> device_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<audio::ClipCache> clips_;
    std::unique_ptr<audio::ChannelGroup> ui_;
    std::unique_ptr<audio::ChannelGroup> effects_;
    std::unique_ptr<audio::PitchVoice[]> voices_;  // one per effect channel
    std::unique_ptr<audio::MusicPlayer> music_;
    float master_ = 1.0f;
    float musicVolume_ = 1.0f;
    float sounds_ = 1.0f;
    float uiVolume_ = 1.0f;
    bool paused_ = false;
    int nextId_ = 1;
};

}  // namespace platform
