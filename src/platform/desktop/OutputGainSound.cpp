/*
 * Remembers the game's volumes so that a change of gain can resend the full set with just the
 * master scaled.
 */
#include "OutputGainSound.h"

namespace platform::desktop {

void OutputGainSound::setOutputGain(float gain) {
    if (gain == gain_) {
        return;
    }
    gain_ = gain;
    inner_.setVolumes(master_ * gain_, music_, sounds_, ui_);
}

void OutputGainSound::setVolumes(float master, float music, float sounds, float ui) {
    master_ = master;
    music_ = music;
    sounds_ = sounds;
    ui_ = ui;
    inner_.setVolumes(master_ * gain_, music_, sounds_, ui_);
}

void OutputGainSound::setMusicVolume(float value) {
    // Stored too, or the next gain change would bring back the old music level.
    music_ = value;
    inner_.setMusicVolume(value);
}

}  // namespace platform::desktop
