#pragma once
// The music and UI-sound playback manager.
//
// Volumes are linear gains in [0, 1]. Play requests return an id the caller may ignore.
// Music requested with persist survives scene loads; the service decides how a new music
// request combines with the one playing (it fades the current one out over
// fadeOutCurrent seconds and the new one in over fadeIn seconds).

#include <optional>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

struct MusicRequest {
    float volume = 1.0f;
    bool loop = true;
    bool persist = true;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float fadeOutCurrent = 0.0f;
    /// Tracks played after the clip, in turn, each running straight on from the one before;
    /// with loop the whole list comes round again.
    std::vector<const AudioClip*> followedBy;
};

class SoundService {
  public:
    virtual ~SoundService() = default;

    virtual void setVolumes(float master, float music, float sounds, float ui) = 0;
    virtual void setMusicVolume(float value) = 0;
    /// Plays a clip as a UI sound; no volume means the service's default UI volume.
    virtual int playUI(const AudioClip* clip, std::optional<float> volume) = 0;
    virtual void stopAllUI() = 0;
    virtual int playMusic(const AudioClip* clip, const MusicRequest& request) = 0;
    virtual void stopAllMusic() = 0;
    /// Plays a clip on the sound-effects channel (the vehicle's engine, thuds). Looping
    /// effects keep playing until stopped by id; pitch and volume may be changed while
    /// they play. Recording implementations record none of these three: they run every
    /// frame and would drown the log.
    virtual int playEffect(const AudioClip* clip, float volume, bool loop) {
        (void)clip;
        (void)volume;
        (void)loop;
        return 0;
    }
    virtual void setEffect(int id, float volume, float pitch) {
        (void)id;
        (void)volume;
        (void)pitch;
    }
    virtual void stopEffect(int id) { (void)id; }
};

}  // namespace platform
