/*
 * Keeps the colour-blind choice in the preferences and sets the program-wide palette scheme from
 * it; a new choice is stored first, then applied by reading it back.
 */
#include "data/ColourPalette.h"

#include "data/GameKeys.h"
#include "platform/core/Palette.h"
#include "platform/core/Prefs.h"

bool colourBlindPaletteChosen(platform::Prefs& prefs) {
    // A choice never saved counts as off.
    return prefs.getInt(GameKeys::ColourBlindPalette, 0) != 0;
}

void applySavedColourPalette(platform::Prefs& prefs) {
    platform::palette::setScheme(colourBlindPaletteChosen(prefs)
                                     ? platform::palette::Scheme::ColourBlindSafe
                                     : platform::palette::Scheme::Standard);
}

void chooseColourBlindPalette(platform::Prefs& prefs, bool on) {
    prefs.setInt(GameKeys::ColourBlindPalette, on ? 1 : 0);
    applySavedColourPalette(prefs);
}
