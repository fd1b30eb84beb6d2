#pragma once
// The player's palette choice, saved under GameKeys::ColourBlindPalette and handed to the
// renderer through platform::palette::setScheme. Each scene's controller applies the saved
// choice when it wakes, so a choice set in the store (by the options screen or the
// automation driver) shows from the next scene on, and choosing one shows it at once.

namespace platform {
class Prefs;
}

/// Whether the saved choice is the colour-blind-safe palette (a missing key: standard).
bool colourBlindPaletteChosen(platform::Prefs& prefs);

/// Makes the renderer show the palette the player saved.
void applySavedColourPalette(platform::Prefs& prefs);

/// Saves the choice and shows it at once.
void chooseColourBlindPalette(platform::Prefs& prefs, bool on);
