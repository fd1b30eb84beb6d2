#pragma once
// A run of mixer channels for one kind of sound (UI sounds, sound effects) with one group
// gain. Each sound's mixer volume is the group gain times its own volume; changing the group
// gain re-applies it to every sound still playing. Sounds are known by the id the service
// gave them; an id whose sound has ended (or whose channel was reused) matches nothing.

#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Mixer.h"

namespace platform::audio {

class ChannelGroup {
  public:
    /// Channels first .. first + count - 1. When all are busy a new sound takes the channel
    /// of the oldest one if stealOldest, and is refused otherwise.
    ChannelGroup(Mixer& mixer, int first, int count, bool stealOldest);

    /// Starts chunk with the given loops (-1 forever, 0 once) and volume under `id`.
    /// beforePlay runs with the chosen channel after its volume is set and before it starts.
    /// Returns the channel, or -1 when refused or SDL_mixer fails.
    int play(Mix_Chunk* chunk, int loops, float volume, int id,
             const std::function<void(int channel)>& beforePlay = {});

    void setGain(float gain);
    void setVolume(int id, float volume);
    void stop(int id);
    void stopChannel(int channel);
    void stopAll();

    /// The channel playing id, or -1.
    int channelOf(int id) const;
    /// The gain the mixer applies to id (group gain times its volume), or 0 when not playing.
    float effectiveVolume(int id) const;
    int first() const { return first_; }
    int count() const { return static_cast<int>(slots_.size()); }

  private:
    struct Slot {
        int id = 0;
        float volume = 1.0f;
        std::uint64_t startedAt = 0;  // order of starting, to find the oldest
    };
    int pickChannel();
    void apply(int channel);
    Slot& slot(int channel) { return slots_[static_cast<std::size_t>(channel - first_)]; }
    const Slot& slot(int channel) const {
        return slots_[static_cast<std::size_t>(channel - first_)];
    }

    Mixer& mixer_;
    int first_;
    bool stealOldest_;
    float gain_ = 1.0f;
    std::uint64_t clock_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace platform::audio
