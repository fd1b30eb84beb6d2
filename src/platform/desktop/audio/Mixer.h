#pragma once
// The playback commands the sound service gives SDL_mixer, behind an interface so tests can
// watch the exact calls (a fade's milliseconds, a loop count) while SdlMixer still plays.
// Loading clips and opening the device are not here: they have no decisions to observe.

#include <SDL_mixer.h>

namespace platform::audio {

class Mixer {
  public:
    virtual ~Mixer() = default;

    /// Starts chunk on that channel; loops is SDL_mixer's (-1 forever, 0 once). False on error.
    virtual bool playChannel(int channel, Mix_Chunk* chunk, int loops) = 0;
    virtual void haltChannel(int channel) = 0;
    /// True while the channel has a sound, paused or not.
    virtual bool channelPlaying(int channel) const = 0;
    /// volume in 0..MIX_MAX_VOLUME.
    virtual void setChannelVolume(int channel, int volume) = 0;
    /// Runs effect on the channel's samples until its sound ends, replacing an earlier
    /// registration of the same effect. False on error.
    virtual bool addChannelEffect(int channel, Mix_EffectFunc_t effect, void* data) = 0;

    /// Starts music; loops is SDL_mixer's (-1 forever, 1 once); fadeInMs 0 starts at full
    /// volume. Never call while music is fading out (SDL_mixer would block until it ends).
    virtual bool playMusic(Mix_Music* music, int loops, int fadeInMs) = 0;
    /// Fades the music out over ms, then it stops.
    virtual void fadeOutMusic(int ms) = 0;
    virtual void haltMusic() = 0;
    /// True from the start of music until it ends or is halted (including while paused).
    virtual bool musicPlaying() const = 0;
    /// volume in 0..MIX_MAX_VOLUME.
    virtual void setMusicVolume(int volume) = 0;

    /// Pauses or resumes every playing channel and the music, each where it was.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace platform::audio
