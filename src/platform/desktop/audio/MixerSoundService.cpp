/*
 * Plays UI sounds, music and effects through one mixer. A play request fetches its clip from the
 * cache, draws an id from a counter shared by all three kinds, and starts it on a channel group or
 * the music player; 0 means nothing started. Volumes and the paused flag meet in applyGains, which
 * pushes the resulting gains down. update() must be called regularly, since it advances the music
 * player and ends one-shot effects. With the device closed, requests return before they reach the
 * mixer.
 */
#include "platform/audio/MixerSoundService.h"

#include <utility>

#include "AudioDevice.h"
#include "ChannelGroup.h"
#include "ClipCache.h"
#include "Gain.h"
#include "MusicPlayer.h"
#include "PitchVoice.h"
#include "SdlMixer.h"
#include "platform/core/Assets.h"

namespace platform {

MixerSoundService::MixerSoundService(std::filesystem::path contentDir)
    : MixerSoundService(std::move(contentDir), nullptr) {}

// UI sounds use channels 0 to 3 and take over the oldest when all are busy; effects use 4 to 15
// and are refused instead. Each effect channel has its own PitchVoice. A null mixer selects
// SdlMixer.
MixerSoundService::MixerSoundService(std::filesystem::path contentDir,
                                     std::unique_ptr<audio::Mixer> mixer)
    : device_(std::make_unique<audio::AudioDevice>()),
      mixer_(mixer ? std::move(mixer) : std::make_unique<audio::SdlMixer>()),
      clips_(std::make_unique<audio::ClipCache>(std::move(contentDir))),
      ui_(std::make_unique<audio::ChannelGroup>(*mixer_, 0, audio::kUiChannels, true)),
      effects_(std::make_unique<audio::ChannelGroup>(*mixer_, audio::kUiChannels,
                                                     audio::kEffectChannels, false)),
      voices_(std::make_unique<audio::PitchVoice[]>(audio::kEffectChannels)),
      music_(std::make_unique<audio::MusicPlayer>(*mixer_)) {}

MixerSoundService::~MixerSoundService() {
    if (!ready()) {
        return;
    }
    // Halting first: SDL_mixer waits for a fading music to end before freeing it, and would
    // wait forever for one that is paused.
    mixer_->haltMusic();
    // The channels stop while the chunks and voices they read from still exist; the members are
    // destroyed after this body.
    ui_->stopAll();
    effects_->stopAll();
}

bool MixerSoundService::ready() const {
    return device_->isOpen();
}

bool MixerSoundService::isSilent() const {
    return device_->isSilent();
}

// Takes a mixer channel of the effects group, not an index: channel 4 is voice 0. Other channels
// would fall outside the array.
audio::PitchVoice& MixerSoundService::voice(int channel) {
    return voices_[static_cast<std::size_t>(channel - effects_->first())];
}

void MixerSoundService::applyGains() {
    if (!ready()) {
        return;
    }
    // Pausing zeroes the gains but leaves the stored volumes alone, so resuming restores them.
    // Master 0.5 with UI volume 0.4 gives the UI group 0.2.
    const float master = paused_ ? 0.0f : master_;
    ui_->setGain(master * uiVolume_);
    effects_->setGain(master * sounds_);
    music_->setGain(master * musicVolume_);
}

// Something started while paused must not play on: it is muted (applyGains) and paused here.
void MixerSoundService::keepPaused() {
    if (paused_) {
        mixer_->setPaused(true);
    }
}

// The values are stored even when the device is closed or the service is paused; during a pause
// they are heard after resuming.
void MixerSoundService::setVolumes(float master, float music, float sounds, float ui) {
    master_ = audio::clampGain(master);
    musicVolume_ = audio::clampGain(music);
    sounds_ = audio::clampGain(sounds);
    uiVolume_ = audio::clampGain(ui);
    applyGains();
}

void MixerSoundService::setMusicVolume(float value) {
    musicVolume_ = audio::clampGain(value);
    applyGains();
}

int MixerSoundService::playUI(const AudioClip* clip, std::optional<float> volume) {
    if (!ready() || clip == nullptr) {
        return 0;
    }
    Mix_Chunk* chunk = clips_->chunk(*clip);
    if (chunk == nullptr) {
        return 0;
    }
    // The id is taken before the sound starts, so a failed start uses one up and ids may have
    // gaps.
    const int id = nextId_++;
    if (ui_->play(chunk, 0, volume.value_or(kDefaultUiVolume), id) < 0) {
        return 0;
    }
    keepPaused();
    return id;
}

void MixerSoundService::stopAllUI() {
    if (ready()) {
        ui_->stopAll();
    }
}

int MixerSoundService::playMusic(const AudioClip* clip, const MusicRequest& request) {
    if (!ready() || clip == nullptr) {
        return 0;
    }
    // A playlist plays as one stream of its tracks joined, which loops as a whole.
    std::vector<const AudioClip*> tracks{clip};
    std::string file = clip->file;
    for (const AudioClip* next : request.followedBy) {
        // Null followers are skipped; if none remain, the clip loads as ordinary music and nothing
        // is joined.
        if (next != nullptr) {
            tracks.push_back(next);
            file += "+" + next->file;
        }
    }
    Mix_Music* music = tracks.size() > 1 ? clips_->playlist(tracks) : clips_->music(*clip);
    if (music == nullptr) {
        return 0;
    }
    const int id = music_->play(music, file, request, nextId_++);
    keepPaused();
    return id;
}

void MixerSoundService::stopAllMusic() {
    if (ready()) {
        music_->stop();
    }
}

int MixerSoundService::playEffect(const AudioClip* clip, float volume, bool loop) {
    if (!ready() || clip == nullptr) {
        return 0;
    }
    Mix_Chunk* chunk = clips_->chunk(*clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int id = nextId_++;
    const int outputChannels = device_->outputChannels();
    int channel = -1;
    if (outputChannels > 0) {
        // The voice renders the sound; the chunk loops underneath only to keep the channel
        // alive, and update() stops it when a one-shot voice has played out.
        channel = effects_->play(chunk, -1, volume, id, [&](int ch) {
            // The voice is set up before its effect is registered, and both happen before the
            // channel starts, so the first buffer already comes from the voice. The mixer keeps
            // the voice's address while the sound plays, so voices_ must not be reallocated.
            voice(ch).start(*chunk, outputChannels, loop, 1.0f);
            mixer_->addChannelEffect(ch, &audio::PitchVoice::process, &voice(ch));
        });
    } else {
        // Without a usable output format there is no voice, so the chunk itself carries the
        // looping: -1 repeats forever, 0 plays once and frees the channel.
        channel = effects_->play(chunk, loop ? -1 : 0, volume, id);
    }
    if (channel < 0) {
        return 0;
    }
    keepPaused();
    return id;
}

void MixerSoundService::setEffect(int id, float volume, float pitch) {
    if (!ready()) {
        return;
    }
    // A sound that has ended, or whose channel was reused, gives -1, so a late call cannot change
    // another sound.
    const int channel = effects_->channelOf(id);
    if (channel < 0) {
        return;
    }
    effects_->setVolume(id, volume);
    voice(channel).setPitch(audio::clampPitch(pitch));
}

void MixerSoundService::stopEffect(int id) {
    if (ready()) {
        effects_->stop(id);
    }
}

void MixerSoundService::update() {
    if (!ready()) {
        return;
    }
    // Read before music_->update(), which may start music: going from silent to playing during a
    // pause means the new music still has to be paused.
    const bool wasPlaying = mixer_->musicPlaying();
    music_->update();
    if (!wasPlaying && mixer_->musicPlaying()) {
        keepPaused();
    }
    // With no voices in use, one-shot chunks end by themselves and there is nothing to stop.
    if (device_->outputChannels() == 0) {
        return;
    }
    for (int ch = effects_->first(); ch < effects_->first() + effects_->count(); ++ch) {
        // The chunk under a finished voice loops forever and would hold its channel, leaving fewer
        // for new effects. Channels that are already idle are passed over.
        if (voice(ch).finished() && mixer_->channelPlaying(ch)) {
            effects_->stopChannel(ch);
        }
    }
}

void MixerSoundService::pause(bool paused) {
    if (!ready() || paused == paused_) {
        return;
    }
    // Set before applyGains, which reads it. Pausing mutes first and then halts playback; resuming
    // runs the steps in reverse, so the gains return after playback is released.
    paused_ = paused;
    if (paused) {
        applyGains();
        mixer_->setPaused(true);
    } else {
        mixer_->setPaused(false);
        applyGains();
    }
}

bool MixerSoundService::isMusicPlaying() const {
    return ready() && music_->playing();
}

float MixerSoundService::effectiveMusicVolume() const {
    return ready() ? music_->effectiveVolume() : 0.0f;
}

float MixerSoundService::effectiveVolume(int id) const {
    if (!ready()) {
        return 0.0f;
    }
    // Ids are shared across kinds, so at most one group knows this one. A UI sound at zero volume
    // also falls through, but the effects group does not hold its id and answers 0 as well.
    const float ui = ui_->effectiveVolume(id);
    return ui > 0.0f ? ui : effects_->effectiveVolume(id);
}

}  // namespace platform
