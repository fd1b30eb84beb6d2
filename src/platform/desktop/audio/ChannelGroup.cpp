/*
 * Shares out a fixed run of mixer channels among sounds and remembers each one's id, own volume
 * and starting order. play() picks a channel, fills its slot, sets the volume and then starts the
 * sound. The later calls find the channel again by id through channelOf. Slots are not cleared
 * when a sound ends by itself, so the mixer is asked whether a channel still plays.
 */
#include "ChannelGroup.h"

#include "Gain.h"

namespace platform::audio {

ChannelGroup::ChannelGroup(Mixer& mixer, int first, int count, bool stealOldest)
    : mixer_(mixer),
      first_(first),
      stealOldest_(stealOldest),
      slots_(static_cast<std::size_t>(count)) {}

// A free channel always wins over stealing. The oldest one is halted here, and play() then
// overwrites its slot.
int ChannelGroup::pickChannel() {
    int oldest = -1;
    for (int ch = first_; ch < first_ + count(); ++ch) {
        if (!mixer_.channelPlaying(ch)) {
            return ch;
        }
        if (oldest < 0 || slot(ch).startedAt < slot(oldest).startedAt) {
            oldest = ch;
        }
    }
    if (!stealOldest_ || oldest < 0) {
        return -1;
    }
    mixer_.haltChannel(oldest);
    return oldest;
}

int ChannelGroup::play(Mix_Chunk* chunk, int loops, float volume, int id,
                       const std::function<void(int channel)>& beforePlay) {
    const int ch = pickChannel();
    if (ch < 0) {
        return -1;
    }
    // The slot is filled first because apply() reads the volume from it: gain 0.5 and volume 0.8
    // send 0.4 to mixVolume.
    slot(ch) = Slot{id, clampGain(volume), ++clock_};
    apply(ch);
    if (beforePlay) {
        beforePlay(ch);
    }
    if (!mixer_.playChannel(ch, chunk, loops)) {
        // Clears the id again, so a sound that never started cannot be found.
        slot(ch) = Slot{};
        return -1;
    }
    return ch;
}

void ChannelGroup::apply(int channel) {
    mixer_.setChannelVolume(channel, mixVolume(gain_ * slot(channel).volume));
}

void ChannelGroup::setGain(float gain) {
    gain_ = clampGain(gain);
    for (int ch = first_; ch < first_ + count(); ++ch) {
        // Id 0 marks an empty slot, which is also why channelOf rejects ids of 0 and below.
        if (slot(ch).id != 0) {
            apply(ch);
        }
    }
}

void ChannelGroup::setVolume(int id, float volume) {
    const int ch = channelOf(id);
    if (ch >= 0) {
        slot(ch).volume = clampGain(volume);
        apply(ch);
    }
}

void ChannelGroup::stop(int id) {
    const int ch = channelOf(id);
    if (ch >= 0) {
        stopChannel(ch);
    }
}

void ChannelGroup::stopChannel(int channel) {
    mixer_.haltChannel(channel);
    slot(channel) = Slot{};
}

void ChannelGroup::stopAll() {
    for (int ch = first_; ch < first_ + count(); ++ch) {
        stopChannel(ch);
    }
}

int ChannelGroup::channelOf(int id) const {
    if (id <= 0) {
        return -1;
    }
    for (int ch = first_; ch < first_ + count(); ++ch) {
        if (slot(ch).id == id) {
            // The slot may outlast its sound, so a matching id alone is not enough.
            return mixer_.channelPlaying(ch) ? ch : -1;
        }
    }
    return -1;
}

float ChannelGroup::effectiveVolume(int id) const {
    const int ch = channelOf(id);
    return ch >= 0 ? gain_ * slot(ch).volume : 0.0f;
}

}  // namespace platform::audio
