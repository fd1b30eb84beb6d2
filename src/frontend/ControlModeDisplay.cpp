/*
 * Matches child positions against the saved mode; a child without a toggle still takes up an
 * index, and a saved value matching no child leaves the toggles off.
 */
#include "ControlModeDisplay.h"

#include "data/GameKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

void ControlModeDisplay::start() {
    const int saved = engine().prefs().getInt(GameKeys::GameController, 0);
    for (int i = 0; i < gameObject().childCount(); ++i) {
        if (auto* toggle = gameObject().child(i)->getComponent<platform::Toggle>()) {
            toggle->setIsOn(i == saved);
        }
    }
}
