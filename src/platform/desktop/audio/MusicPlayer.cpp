/*
 * Keeps one current track and at most one waiting track on a single mixer stream. play() starts a
 * track at once when nothing sounds or the fade is zero; otherwise it leaves the track in queued_
 * behind a fade-out. update() polls the mixer and starts the waiting track, so hand-overs complete
 * only while it keeps being called.
 */
#include "MusicPlayer.h"

#include "Gain.h"
#include "platform/core/Log.h"

namespace platform::audio {

int MusicPlayer::play(Mix_Music* music, const std::string& file, const MusicRequest& request,
                      int id) {
    const bool audible = current_ && mixer_.musicPlaying();
    // The new id is dropped here and the running track keeps its loop setting. Once a fade-out has
    // begun, the same file counts as a new request.
    if (audible && !fadingOut_ && !queued_ && current_->file == file) {
        current_->request.volume = request.volume;
        current_->request.fadeOut = request.fadeOut;
        current_->request.persist = request.persist;
        applyVolume();
        return current_->id;
    }
    const Track next{id, music, file, request};
    if (!audible) {
        queued_.reset();
        return start(next) ? id : 0;
    }
    const float fade =
        request.fadeOutCurrent > 0.0f ? request.fadeOutCurrent : current_->request.fadeOut;
    const int fadeMs = toMilliseconds(fade);
    if (fadeMs == 0) {
        mixer_.haltMusic();
        queued_.reset();
        return start(next) ? id : 0;
    }
    // Already fading (stopped, or an earlier hand-over): the new music waits for that fade.
    if (!fadingOut_) {
        mixer_.fadeOutMusic(fadeMs);
        fadingOut_ = true;
    }
    // Replaces any earlier waiting track: if B and then C are requested while A fades, only C
    // starts.
    queued_ = next;
    return id;
}

void MusicPlayer::stop() {
    queued_.reset();
    if (!current_ || !mixer_.musicPlaying()) {
        current_.reset();
        fadingOut_ = false;
        return;
    }
    // current_ stays set until update() finds the mixer silent, so setGain() still reaches the
    // fading music.
    if (fadingOut_) {
        return;
    }
    const int fadeMs = toMilliseconds(current_->request.fadeOut);
    if (fadeMs > 0) {
        mixer_.fadeOutMusic(fadeMs);
        fadingOut_ = true;
    } else {
        mixer_.haltMusic();
        current_.reset();
    }
}

void MusicPlayer::update() {
    if (mixer_.musicPlaying()) {
        return;
    }
    fadingOut_ = false;
    if (!queued_) {
        current_.reset();
        return;
    }
    // Copied because start() takes a reference and queued_ is emptied first.
    const Track next = *queued_;
    queued_.reset();
    start(next);
}

bool MusicPlayer::start(const Track& track) {
    // Must precede applyVolume(), which reads current_; the volume is then set before playback
    // begins.
    current_ = track;
    fadingOut_ = false;
    applyVolume();
    const int loops = track.request.loop ? -1 : 1;
    if (!mixer_.playMusic(track.music, loops, toMilliseconds(track.request.fadeIn))) {
        log::error("sound: cannot play music '" + track.file + "': " + Mix_GetError());
        current_.reset();
        return false;
    }
    return true;
}

void MusicPlayer::setGain(float gain) {
    gain_ = clampGain(gain);
    applyVolume();
}

void MusicPlayer::applyVolume() {
    if (current_) {
        mixer_.setMusicVolume(mixVolume(effectiveVolume()));
    }
}

bool MusicPlayer::playing() const {
    // A waiting track counts even between the fade's end and the next update().
    return queued_.has_value() || (current_ && mixer_.musicPlaying());
}

float MusicPlayer::effectiveVolume() const {
    return current_ ? gain_ * clampGain(current_->request.volume) : 0.0f;
}

}  // namespace platform::audio
