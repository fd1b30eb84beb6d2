/*
 * Reads the saved mode once, at start, and sets the children's toggles by child index; a child
 * without a toggle is skipped but still uses up its number.
 */
#include "ControlModeDisplay.h"

#include "data/GameKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"

void ControlModeDisplay::start() {
    const int saved = engine().prefs().getInt(GameKeys::GameController, 0);
    for (int i = 0; i < gameObject().childCount(); ++i) {
        if (auto* toggle = gameObject().child(i)->getComponent<platform::Toggle>()) {
            toggle->setIsOn(i == saved);
        }
    }
}
