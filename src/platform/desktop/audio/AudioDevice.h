#pragma once
// Opens SDL's audio and SDL_mixer for the lifetime of the object. With no usable audio device
// it falls back to SDL's "dummy" driver, which mixes and discards: the game runs as usual,
// silently, after one log line saying so. It never throws.

#include <string>

namespace platform::audio {

/// The mixer's channels: the first kUiChannels play UI sounds, the rest sound effects.
inline constexpr int kUiChannels = 4;
inline constexpr int kEffectChannels = 12;
inline constexpr int kChannels = kUiChannels + kEffectChannels;

class AudioDevice {
  public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The mixer is open (on a real device or the dummy one).
    bool isOpen() const { return open_; }
    /// Sound goes nowhere: the dummy driver, chosen by the fallback or by SDL_AUDIODRIVER.
    bool isSilent() const { return !open_ || driver_ == "dummy"; }
    const std::string& driver() const { return driver_; }
    /// Interleaved channels of the mixed output, whose samples are signed 16-bit; 0 when
    /// closed (or, never expected, when SDL chose another sample format).
    int outputChannels() const { return outputChannels_; }

  private:
    bool open_ = false;
    std::string driver_;
    int outputChannels_ = 0;
};

}  // namespace platform::audio
