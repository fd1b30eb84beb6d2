#include "AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform::audio {
namespace {

constexpr int kRate = 44100;
// About 23 ms per buffer: short enough that a click follows the mouse.
constexpr int kBufferFrames = 1024;

// SDL_mixer's state is global: a second device would close the first one's mixer.
bool deviceOpen = false;

// Opens audio and the mixer; returns why not, or "" on success.
std::string tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    // Signed 16-bit output: the pitch effect works on these samples.
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return {};
}

}  // namespace

AudioDevice::AudioDevice() {
    if (deviceOpen) {
        log::error("sound: a second sound service cannot share the mixer; it stays silent");
        return;
    }
    const std::string why = tryOpen();
    if (!why.empty()) {
        // The override beats SDL_AUDIODRIVER from the environment; it is reset at once so
        // the next device is chosen as usual.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const std::string whyNot = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!whyNot.empty()) {
            log::error("sound: no audio device (" + why + ") and no silent output (" + whyNot +
                       "); sound is off");
            return;
        }
        log::warning("sound: no audio device (" + why + "); the game plays silently");
    }
    open_ = true;
    deviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver != nullptr ? driver : "";
    int rate = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &outputChannels_);
    if (format != AUDIO_S16SYS) {
        outputChannels_ = 0;  // cannot happen as opened; the pitch effect would misread it
    }
    Mix_AllocateChannels(kChannels);
    // Every channel belongs to a group; none is picked by SDL_mixer's "any free channel".
    Mix_ReserveChannels(kChannels);
}

AudioDevice::~AudioDevice() {
    if (!open_) {
        return;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

}  // namespace platform::audio
