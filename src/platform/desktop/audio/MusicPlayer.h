#pragma once
// The one music stream and how requests hand over from one tune to the next.
//
// SDL_mixer plays a single music stream, so a change of music is sequential: the current
// music fades out (over the new request's fadeOutCurrent, or when that is 0 over its own
// fadeOut), and once it has stopped the new one starts with its fadeIn. The hand-over is
// noticed by update(), called every frame: SDL_mixer's music-finished hook runs on the audio
// thread where no mixer call is allowed, and polling once a frame costs nothing. A request
// for the music already playing keeps it playing (a scene that asks again for the menu tune
// does not restart it); its volume and fadeOut are taken from the new request.

#include <SDL_mixer.h>

#include <optional>
#include <string>

#include "Mixer.h"
#include "platform/core/SoundService.h"

namespace platform::audio {

class MusicPlayer {
  public:
    explicit MusicPlayer(Mixer& mixer) : mixer_(mixer) {}

    /// Plays music (loaded from `file`) under `id`; returns the id of the music now playing
    /// or queued (the current one's for a repeat request), or 0 when SDL_mixer fails.
    int play(Mix_Music* music, const std::string& file, const MusicRequest& request, int id);
    /// Stops the music with its fadeOut and forgets any queued one.
    void stop();
    /// Starts queued music once the fading one has stopped; forgets music that has ended.
    void update();
    /// The group gain (master times music); the music's own volume multiplies it.
    void setGain(float gain);

    /// Music is playing, fading or queued to start.
    bool playing() const;
    /// The gain the mixer applies to the current music, or 0 with none.
    float effectiveVolume() const;

  private:
    struct Track {
        int id = 0;
        Mix_Music* music = nullptr;
        std::string file;
        MusicRequest request;
    };
    bool start(const Track& track);
    void applyVolume();

    Mixer& mixer_;
    float gain_ = 1.0f;
    std::optional<Track> current_;
    std::optional<Track> queued_;
    bool fadingOut_ = false;
};

}  // namespace platform::audio
