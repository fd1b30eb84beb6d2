/*
 * Picks the language of the game's texts and stores the player's choice. The choice is saved as a
 * position in kSavedLanguages, so reordering that list would change what existing saves mean. A
 * saved code is used only if the translations offer it.
 */
#include "data/SavedLanguage.h"

#include <iterator>

#include "data/GameKeys.h"
#include "data/SavedValues.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Translations.h"

// Ties the highest accepted index to the last list entry; adding a language means raising both.
static_assert(kSavedLanguageCount == static_cast<std::size_t>(SavedInts::Language.max) + 1,
              "the saved range names every language");

std::string savedLanguage(platform::Engine& engine) {
    // A missing key yields an empty string, not the fallback language, so that applySavedLanguage
    // can tell that nothing was chosen and take the launch language.
    if (!engine.prefs().hasKey(GameKeys::Language)) {
        return {};
    }
    const std::string code(kSavedLanguages[readSavedInt(engine, SavedInts::Language)]);
    if (!engine.translations().offers(code)) {
        engine.debugLog("saved " + std::string(GameKeys::Language) + " names '" + code +
                        "', which the content does not offer; using English");
        return platform::Translations::kSourceLanguage;
    }
    return code;
}

bool chooseLanguage(platform::Engine& engine, const std::string& code) {
    for (std::size_t i = 0; i < kSavedLanguageCount; ++i) {
        if (code == kSavedLanguages[i] && engine.translations().offers(code)) {
            engine.prefs().setInt(GameKeys::Language, static_cast<int>(i));
            engine.translations().setLanguage(code);
            return true;
        }
    }
    return false;
}

void applySavedLanguage(platform::Engine& engine) {
    platform::Translations& translations = engine.translations();
    const std::string saved = savedLanguage(engine);
    translations.setLanguage(saved.empty() ? translations.launchLanguage() : saved);
}
