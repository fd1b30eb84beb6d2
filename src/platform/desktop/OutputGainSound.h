#pragma once
// The engine's master output volume (Application::setMasterVolume) over any SoundService.
//
// The game sets its own volumes (master, music, sounds, ui) through setVolumes(); the
// application's output volume is one more gain on top of the game's master. This wrapper
// passes every request through and multiplies the master of setVolumes() by the output
// gain, re-sending the game's last volumes whenever the gain changes, so the output
// volume reaches music and sounds alike without the sound service knowing about it.

#include "platform/core/SoundService.h"

namespace platform::desktop {

class OutputGainSound : public SoundService {
  public:
    explicit OutputGainSound(SoundService& inner) : inner_(inner) {}

    /// The output gain in [0, 1]; applied at once.
    void setOutputGain(float gain);
    float outputGain() const { return gain_; }

    void setVolumes(float master, float music, float sounds, float ui) override;
    void setMusicVolume(float value) override;
    int playUI(const AudioClip* clip, std::optional<float> volume) override {
        return inner_.playUI(clip, volume);
    }
    void stopAllUI() override { inner_.stopAllUI(); }
    int playMusic(const AudioClip* clip, const MusicRequest& request) override {
        return inner_.playMusic(clip, request);
    }
    void stopAllMusic() override { inner_.stopAllMusic(); }
    int playEffect(const AudioClip* clip, float volume, bool loop) override {
        return inner_.playEffect(clip, volume, loop);
    }
    void setEffect(int id, float volume, float pitch) override {
        inner_.setEffect(id, volume, pitch);
    }
    void stopEffect(int id) override { inner_.stopEffect(id); }

  private:
    SoundService& inner_;
    float gain_ = 1.0f;
    float master_ = 1.0f;
    float music_ = 1.0f;
    float sounds_ = 1.0f;
    float ui_ = 1.0f;
};

}  // namespace platform::desktop
