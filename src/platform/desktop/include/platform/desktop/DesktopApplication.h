#pragma once
// The desktop's Application: web pages through SDL_OpenURL, quitting, the identifier from
// the settings, and the master output volume.
//
// openURL opens only absolute http:// and https:// addresses (scheme compared without
// regard to case) with no spaces or control characters in them; anything else (file:,
// javascript:, a bare path, an empty string) is refused with a log line. The address goes
// to SDL_OpenURL, which hands it to the desktop's URL handler directly: no shell ever sees
// it. Tests replace the opener to see what would be opened.
//
// setMasterVolume clamps to [0, 1] (NaN counts as 0) and passes the gain to the volume
// sink, which the desktop runtime points at the mixer. applyDisplay keeps the settings and
// passes them to the display sink, which the desktop runtime points at its window.

#include <functional>
#include <string>

#include "platform/core/Application.h"

namespace platform {

class DesktopApplication : public Application {
  public:
    /// Opens an address; returns 0 on success (SDL_OpenURL's contract).
    using UrlOpener = std::function<int(const std::string& url)>;
    using VolumeSink = std::function<void(float gain)>;
    using DisplaySink = std::function<void(const DisplaySettings& settings)>;

    explicit DesktopApplication(std::string identifier, UrlOpener opener = {});

    void openURL(const std::string& url) override;
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_; }
    std::string identifier() const override { return identifier_; }
    void setMasterVolume(float value) override;
    float masterVolume() const override { return volume_; }
    void applyDisplay(const DisplaySettings& settings) override;
    const DisplaySettings& display() const override { return display_; }

    /// Where master volume changes go (applied at once with the current volume).
    void setVolumeSink(VolumeSink sink);
    /// Where display changes go (not called with the current settings).
    void setDisplaySink(DisplaySink sink) { displaySink_ = std::move(sink); }

    /// Whether openURL would open the address.
    static bool isOpenableUrl(const std::string& url);

  protected:
    void keepDisplay(const DisplaySettings& settings) override { display_ = settings; }

  private:
    std::string identifier_;
    UrlOpener opener_;
    VolumeSink volumeSink_;
    DisplaySink displaySink_;
    DisplaySettings display_;
    bool quitRequested_ = false;
    float volume_ = 1.0f;
};

}  // namespace platform
