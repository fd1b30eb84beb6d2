#pragma once
// The Mixer that plays: each command is the SDL_mixer call of the same name. Methods are
// virtual so a test can wrap them to watch the calls and still play.

#include "Mixer.h"

namespace platform::audio {

class SdlMixer : public Mixer {
  public:
    bool playChannel(int channel, Mix_Chunk* chunk, int loops) override;
    void haltChannel(int channel) override;
    bool channelPlaying(int channel) const override;
    void setChannelVolume(int channel, int volume) override;
    bool addChannelEffect(int channel, Mix_EffectFunc_t effect, void* data) override;

    bool playMusic(Mix_Music* music, int loops, int fadeInMs) override;
    void fadeOutMusic(int ms) override;
    void haltMusic() override;
    bool musicPlaying() const override;
    void setMusicVolume(int volume) override;

    void setPaused(bool paused) override;
};

}  // namespace platform::audio
