#pragma once
// The application around the game: web pages, quitting, identity, output volume, and the
// display settings.

#include <string>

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
};

}  // namespace platform
