#pragma once
// The application around the game: web pages, quitting, identity, output volume, and the
// display settings.

#include <functional>
#include <string>
#include <utility>

#include "platform/core/DisplaySettings.h"

namespace platform {

class Application {
  public:
    virtual ~Application() = default;

    /// Opens a web page in the player's browser. Only http and https addresses are opened.
    virtual void openURL(const std::string& url) = 0;
    /// Asks the application to end after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    /// The application's identifier (its package name), from the settings.
    virtual std::string identifier() const = 0;
    /// The engine's master output volume, a linear gain in [0, 1].
    virtual void setMasterVolume(float value) = 0;
    virtual float masterVolume() const = 0;
    /// Applies the display settings at once (uiScale to the UI layout at the next frame).
    virtual void applyDisplay(const DisplaySettings& settings) = 0;
    /// The display settings last applied; the defaults before any.
    virtual const DisplaySettings& display() const = 0;

    /// Told of every change the player makes to the display outside the game's screens.
    using DisplayListener = std::function<void(const DisplaySettings& settings)>;
    void setDisplayListener(DisplayListener listener) { displayListener_ = std::move(listener); }
    /// The player changed the display outside the game's screens (the fullscreen key, the
    /// window resized by hand): the settings become the ones in force, as the window has
    /// them already, and the listener hears of them.
    void playerChangedDisplay(const DisplaySettings& settings) {
        keepDisplay(settings);
        if (displayListener_) {
            displayListener_(settings);
        }
    }

  protected:
    /// Makes `settings` what display() answers, without applying them again.
    virtual void keepDisplay(const DisplaySettings& settings) = 0;

  private:
    DisplayListener displayListener_;
};

}  // namespace platform
