/*
 * Runs the options panel, with the preferences as the single source for what it shows. A handler
 * writes its key, applies volumes or display where needed, and ends in showValues, which reads
 * everything back into the sliders, texts and switches. update repeats that when the display
 * changes while the panel is open. Widgets are optional, so each is checked for null before use.
 */
#include "frontend/Options.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "data/ColourPalette.h"
#include "data/GameKeys.h"
#include "data/SavedDisplay.h"
#include "data/SavedLanguage.h"
#include "data/SavedValues.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "services/AudioController.h"

namespace {

// Converts between the 0 to 1 slider position and the real scale, in both UiScaleChanged and
// showValues.
constexpr float kScaleRange = SavedFloats::UiScale.max - SavedFloats::UiScale.min;

void clickSound() {
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayUIButtonSound();
    }
}

// Rounds to the nearest whole number: 0.756 gives "76 %", where a plain cast would give 75.
std::string percent(float value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %";
}

void setText(platform::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->text = value;
    }
}

// The button state and the label are handled separately, so a switch without a "Label" child still
// shows its selection. The label is translated on each call, which lets it follow a language
// change.
void showSwitch(platform::GameObject* o, bool on) {
    if (o == nullptr) {
        return;
    }
    if (auto* b = o->getComponent<platform::Button>()) {
        b->selected = on;
    }
    if (platform::GameObject* label = o->findChild("Label")) {
        if (auto* t = label->getComponent<platform::Text>()) {
            t->text = on ? platform::tr("On") : platform::tr("Off");
        }
    }
}

// The fallback stands in for a missing slider, and callers save it like a real position.
float sliderValue(const platform::Slider* s, float fallback) {
    return s != nullptr ? s->value() : fallback;
}

// Keys that read as on when missing.
bool flagOn(platform::Engine& e, const char* key, int fallback) {
    return e.prefs().getInt(key, fallback) != 0;
}

}  // namespace

// showValues stores the current display in shownDisplay_, so one change leads to one refresh.
// Changes made while the panel is hidden are picked up by Open.
void Options::update() {
    if (Options_Screen != nullptr && Options_Screen->activeSelf() &&
        !(engine().app().display() == shownDisplay_)) {
        showValues();
    }
}

// Values are filled in before the panel becomes visible, so old ones never show.
void Options::Open() {
    clickSound();
    showValues();
    if (Options_Screen != nullptr) {
        Options_Screen->setActive(true);
    }
}

void Options::Refresh() {
    showValues();
}

void Options::Close() {
    clickSound();
    if (Options_Screen != nullptr) {
        Options_Screen->setActive(false);
    }
}

// Moving one slider saves all three volumes, as the call does not say which one moved.
void Options::VolumesChanged() {
    platform::Prefs& prefs = engine().prefs();
    prefs.setFloat(GameKeys::GlobalMusicVolume,
                   sliderValue(MusicSlider, SavedFloats::GlobalMusicVolume.fallback));
    prefs.setFloat(GameKeys::GlobalSoundsVolume,
                   sliderValue(EffectsSlider, SavedFloats::GlobalSoundsVolume.fallback));
    prefs.setFloat(GameKeys::GlobalUISoundsVolume,
                   sliderValue(InterfaceSlider, SavedFloats::GlobalUISoundsVolume.fallback));
    applyVolumes();
    showValues();
}

void Options::UiScaleChanged() {
    // If the scale ran from 0.5 to 1.5, a slider at 0.25 would give 0.5 + 0.25 * 1 = 0.75.
    const float scale = SavedFloats::UiScale.min + sliderValue(UiScaleSlider, 0.0f) * kScaleRange;
    engine().prefs().setFloat(GameKeys::UiScale, scale);
    applyDisplay();
    showValues();
}

void Options::ToggleFullscreen() {
    flip(GameKeys::Fullscreen, SavedInts::Fullscreen.fallback);
}

void Options::ToggleVsync() {
    flip(GameKeys::Vsync, SavedInts::Vsync.fallback);
}

void Options::NextLanguage() {
    stepLanguage(1);
}

void Options::PreviousLanguage() {
    stepLanguage(-1);
}

void Options::ToggleParkingAids() {
    flip(GameKeys::ParkingAids, 1);
}

void Options::ToggleGhosts() {
    flip(GameKeys::ShowGhosts, 1);
}

void Options::ToggleColourBlindPalette() {
    clickSound();
    chooseColourBlindPalette(engine().prefs(), !colourBlindPaletteChosen(engine().prefs()));
    showValues();
}

void Options::NextWindowSize() {
    stepWindowSize(1);
}

void Options::PreviousWindowSize() {
    stepWindowSize(-1);
}

// Restores volumes, scale, window, switches and palette, but leaves the language and GlobalVolume
// alone. All keys are written before the apply calls, which are given no values of their own.
void Options::ResetToDefaults() {
    clickSound();
    platform::Prefs& prefs = engine().prefs();
    for (const SavedFloat& value : {SavedFloats::GlobalMusicVolume, SavedFloats::GlobalSoundsVolume,
                                    SavedFloats::GlobalUISoundsVolume, SavedFloats::UiScale}) {
        prefs.setFloat(value.key, value.fallback);
    }
    for (const SavedInt& value : {SavedInts::Fullscreen, SavedInts::Vsync, SavedInts::WindowWidth,
                                  SavedInts::WindowHeight}) {
        prefs.setInt(value.key, value.fallback);
    }
    prefs.setInt(GameKeys::ParkingAids, 1);
    prefs.setInt(GameKeys::ShowGhosts, 1);
    chooseColourBlindPalette(prefs, false);
    applyVolumes();
    applyDisplay();
    showValues();
}

// A missing key counts as fallback, so the first flip of a key with fallback 1 stores 0. The
// display is applied whichever key was flipped, because all the switches share this path.
void Options::flip(const char* key, int fallback) {
    clickSound();
    engine().prefs().setInt(key, flagOn(engine(), key, fallback) ? 0 : 1);
    applyDisplay();
    showValues();
}

void Options::stepWindowSize(int direction) {
    clickSound();
    const int width = readSavedInt(engine(), SavedInts::WindowWidth);
    const int count = static_cast<int>(std::size(kWindowSizes));
    // The first offered size wider than the saved one, or the last narrower one.
    int at = direction > 0 ? count - 1 : 0;
    // The scan needs kWindowSizes in order of growing width. With widths 1000, 1200 and 1400 and a
    // saved 1100, stepping up picks 1200 and stepping down 1000. If nothing wider or narrower
    // exists, at keeps the end entry, so stepping does not wrap round.
    for (int i = 0; i < count; ++i) {
        const int j = direction > 0 ? i : count - 1 - i;
        if (direction > 0 ? kWindowSizes[j].width > width : kWindowSizes[j].width < width) {
            at = j;
            break;
        }
    }
    engine().prefs().setInt(GameKeys::WindowWidth, kWindowSizes[at].width);
    engine().prefs().setInt(GameKeys::WindowHeight, kWindowSizes[at].height);
    applyDisplay();
    showValues();
}

void Options::stepLanguage(int direction) {
    clickSound();
    const platform::Translations& translations = engine().translations();
    std::vector<std::string> offered;
    for (const char* code : kSavedLanguages) {
        if (translations.offers(code)) {
            offered.emplace_back(code);
        }
    }
    const int count = static_cast<int>(offered.size());
    int at = 0;
    // A current language that is not among those offered leaves at on 0, so stepping starts from
    // the first one.
    for (int i = 0; i < count; ++i) {
        if (offered[static_cast<std::size_t>(i)] == translations.language()) {
            at = i;
        }
    }
    // Adding count keeps the remainder from going negative: with three languages, stepping back
    // from 0 gives (0 - 1 + 3) % 3 = 2, the last one.
    chooseLanguage(engine(), offered[static_cast<std::size_t>((at + direction + count) % count)]);
    showValues();
}

void Options::applyVolumes() {
    if (AudioController::instance != nullptr) {
        AudioController::instance->SettingGlobalSoundAndMusicVolume();
    }
}

void Options::applyDisplay() {
    applySavedDisplay(engine());
}

void Options::showValues() {
    platform::Engine& e = engine();
    const float music = readSavedFloat(e, SavedFloats::GlobalMusicVolume);
    const float effects = readSavedFloat(e, SavedFloats::GlobalSoundsVolume);
    const float interface = readSavedFloat(e, SavedFloats::GlobalUISoundsVolume);
    const platform::DisplaySettings display = readSavedDisplay(e);
    // The reverse of UiScaleChanged. The text below shows the scale itself and not this position:
    // in a 0.5 to 1.5 range, a scale of 1 puts the slider at 0.5 and reads "100 %".
    const float scale = (display.uiScale - SavedFloats::UiScale.min) / kScaleRange;
    for (auto [slider, value] :
         {std::pair{MusicSlider, music}, std::pair{EffectsSlider, effects},
          std::pair{InterfaceSlider, interface}, std::pair{UiScaleSlider, scale}}) {
        if (slider != nullptr) {
            slider->setValue(value);
        }
    }
    setText(MusicValue, percent(music));
    setText(EffectsValue, percent(effects));
    setText(InterfaceValue, percent(interface));
    setText(UiScaleValue, percent(display.uiScale));
    setText(WindowSizeValue,
            std::to_string(display.windowWidth) + " x " + std::to_string(display.windowHeight));
    setText(LanguageValue, e.translations().languageName(e.translations().language()));
    showSwitch(FullscreenButton, display.fullscreen);
    showSwitch(VsyncButton, display.vsync);
    showSwitch(ParkingAidsButton, flagOn(e, GameKeys::ParkingAids, 1));
    showSwitch(GhostsButton, flagOn(e, GameKeys::ShowGhosts, 1));
    showSwitch(PaletteButton, colourBlindPaletteChosen(e.prefs()));
    // Remembered for update, which compares against it to notice a change.
    shownDisplay_ = e.app().display();
    // Only the selected look is set here; unlike in the menu, both sound buttons stay as pressable
    // as they were.
    const bool soundOn = readSavedFloat(e, SavedFloats::GlobalVolume) != 0.0f;
    for (auto [o, selected] :
         {std::pair{SoundOnButton, soundOn}, std::pair{SoundOffButton, !soundOn}}) {
        if (auto* b = o != nullptr ? o->getComponent<platform::Button>() : nullptr) {
            b->selected = selected;
        }
    }
}
