#include "frontend/LevelRangeText.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

void LevelRangeText::awake() {
    platform::Text* shown = text != nullptr ? text : gameObject().getComponent<platform::Text>();
    if (shown == nullptr) {
        return;
    }
    const int first = firstLevel + 1;
    shown->text = levelCount <= 1 ? "Level " + std::to_string(first)
                                  : "Levels " + std::to_string(first) + "\u2013" +
                                        std::to_string(first + levelCount - 1);
}
