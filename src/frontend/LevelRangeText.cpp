/*
 * Writes a one-based level number or range into a text once, at awake.
 */
#include "frontend/LevelRangeText.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

void LevelRangeText::awake() {
    platform::Text* shown = text != nullptr ? text : gameObject().getComponent<platform::Text>();
    if (shown == nullptr) {
        return;
    }
    const int first = firstLevel + 1;
    if (levelCount <= 1) {
        shown->setMessage(platform::tr("Level %s"), {std::to_string(first)});
    } else {
        // With firstLevel 5 and levelCount 5, first is 6 and the end is 6 + 5 - 1 = 10, giving
        // "Levels 6–10".
        shown->setMessage(platform::tr("Levels %1$s–%2$s"),
                          {std::to_string(first), std::to_string(first + levelCount - 1)});
    }
}
