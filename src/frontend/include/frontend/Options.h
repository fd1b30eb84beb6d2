#pragma once
// The options screen, opened from the settings screen: music, effects and interface
// volumes, fullscreen, vsync, the window's size, the interface and text scale, parking aids
// and ghosts, the colour-blind palette, the language, and a reset to the defaults (which keeps
// the language). Every change is saved at once and applied at once: volumes through the audio
// facade, the display through the application.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DisplaySettings.h"

namespace platform {
class GameObject;
class Slider;
class Text;
}  // namespace platform

class Options : public platform::Behaviour {
  public:
    /// The window sizes the options offer, in screen units, smallest first.
    struct WindowSize {
        int width;
        int height;
    };
    static constexpr WindowSize kWindowSizes[] = {
        {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};

    platform::GameObject* Options_Screen = nullptr;
    platform::Slider* MusicSlider = nullptr;
    platform::Slider* EffectsSlider = nullptr;
    platform::Slider* InterfaceSlider = nullptr;
    platform::Slider* UiScaleSlider = nullptr;
    /// The values in words ("80 %"), beside their sliders and switches.
    platform::Text* MusicValue = nullptr;
    platform::Text* EffectsValue = nullptr;
    platform::Text* InterfaceValue = nullptr;
    platform::Text* UiScaleValue = nullptr;
    platform::Text* WindowSizeValue = nullptr;
    /// The language in force, by its own name ("Deutsch").
    platform::Text* LanguageValue = nullptr;
    /// Switches: buttons marked selected while on, their child "Label" saying On or Off.
    platform::GameObject* FullscreenButton = nullptr;
    platform::GameObject* VsyncButton = nullptr;
    platform::GameObject* ParkingAidsButton = nullptr;
    platform::GameObject* GhostsButton = nullptr;
    platform::GameObject* PaletteButton = nullptr;
    /// The sound switch, shown here too: these buttons call the menu's sound operations,
    /// then Refresh.
    platform::GameObject* SoundOnButton = nullptr;
    platform::GameObject* SoundOffButton = nullptr;

    /// While the screen shows, shows again what the player changed outside it (the
    /// fullscreen key, the window resized by hand).
    void update() override;
    /// Shows the screen with the saved values.
    void Open();
    /// Shows the saved values again (after the menu changed the sound switch).
    void Refresh();
    /// Hides the screen; every value is saved already.
    void Close();
    /// Saves the three volume sliders and applies them (the sound switch stays as it is).
    void VolumesChanged();
    /// Saves the interface scale slider and applies it.
    void UiScaleChanged();
    void ToggleFullscreen();
    void ToggleVsync();
    /// The next larger or smaller offered window size (from the saved size).
    void NextWindowSize();
    void PreviousWindowSize();
    /// The next or previous offered language: saved and shown at once, on every screen.
    void NextLanguage();
    void PreviousLanguage();
    void ToggleParkingAids();
    void ToggleGhosts();
    /// Between the standard palette and the colour-blind-safe one, shown at once.
    void ToggleColourBlindPalette();
    /// Removes every value this screen saves, so each reads as its default, and applies them.
    void ResetToDefaults();

  private:
    void flip(const char* key, int fallback);
    void stepWindowSize(int direction);
    void stepLanguage(int direction);
    void applyVolumes();
    void applyDisplay();
    void showValues();

    platform::DisplaySettings shownDisplay_;
};
