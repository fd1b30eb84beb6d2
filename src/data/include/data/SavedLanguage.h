#pragma once
// The language the player chose on the options screen, and the one the game is shown in.
//
// The choice is saved as a number (GameKeys::Language), an index of kSavedLanguages, so a
// language keeps its number when others are added: append new ones at the end. A saved
// choice outranks the launch's (--lang, else the locale's); with none saved the launch's
// holds. Applied at every start (the boot scene's first frame) and at once when changed.

#include <cstddef>
#include <string>

namespace platform {
class Engine;
}

/// The languages a saved choice can name, by their saved number.
inline constexpr const char* kSavedLanguages[] = {"en", "de", "es"};
inline constexpr std::size_t kSavedLanguageCount = std::size(kSavedLanguages);

/// The language code the player chose, or "" when none is saved. A number out of range, or
/// one naming a language the content does not offer, counts as English (and is logged).
std::string savedLanguage(platform::Engine& engine);

/// Saves `code` as the player's choice and shows the game in it; false, saving nothing,
/// when the code is not one of kSavedLanguages or the content does not offer it.
bool chooseLanguage(platform::Engine& engine, const std::string& code);

/// Shows the game in the saved language, or in the launch's when none is saved.
void applySavedLanguage(platform::Engine& engine);
