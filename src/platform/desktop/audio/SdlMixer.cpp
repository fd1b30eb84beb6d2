/*
 * Forwards each command to SDL_mixer and turns its differing result codes into true for success.
 */
#include "SdlMixer.h"

namespace platform::audio {

bool SdlMixer::playChannel(int channel, Mix_Chunk* chunk, int loops) {
    // SDL_mixer returns the channel it used, or -1 on error, so a match means the sound started.
    return Mix_PlayChannel(channel, chunk, loops) == channel;
}

void SdlMixer::haltChannel(int channel) {
    Mix_HaltChannel(channel);
}

bool SdlMixer::channelPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

void SdlMixer::setChannelVolume(int channel, int volume) {
    Mix_Volume(channel, volume);
}

bool SdlMixer::addChannelEffect(int channel, Mix_EffectFunc_t effect, void* data) {
    // A play that failed after registering would otherwise leave a second copy running.
    Mix_UnregisterEffect(channel, effect);
    // SDL_mixer drops a channel's effects when its sound ends, so registration has to be repeated
    // for each play. Zero means failure here, while for the music calls it means success.
    return Mix_RegisterEffect(channel, effect, nullptr, data) != 0;
}

bool SdlMixer::playMusic(Mix_Music* music, int loops, int fadeInMs) {
    const int result =
        fadeInMs > 0 ? Mix_FadeInMusic(music, loops, fadeInMs) : Mix_PlayMusic(music, loops);
    return result == 0;
}

void SdlMixer::fadeOutMusic(int ms) {
    Mix_FadeOutMusic(ms);
}

void SdlMixer::haltMusic() {
    Mix_HaltMusic();
}

bool SdlMixer::musicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void SdlMixer::setMusicVolume(int volume) {
    Mix_VolumeMusic(volume);
}

void SdlMixer::setPaused(bool paused) {
    if (paused) {
        // -1 addresses all channels, but only those playing now are paused, so a sound started
        // later needs another call. Music is not a channel and has its own.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace platform::audio
