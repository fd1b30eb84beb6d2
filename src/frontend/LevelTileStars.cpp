/*
 * Shows saved stars on level tiles, taking the child position i as the level index; start draws
 * them once and Refresh redraws.
 */
#include "frontend/LevelTileStars.h"

#include "data/LevelRecords.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void LevelTileStars::start() {
    Refresh();
}

void LevelTileStars::Refresh() {
    for (int i = 0; i < gameObject().childCount(); ++i) {
        const platform::GameObject* stars = gameObject().child(i)->findChild("Stars");
        if (stars == nullptr) {
            continue;
        }
        const int earned = savedLevelStars(engine().prefs(), i);
        for (int k = 0; k < stars->childCount(); ++k) {
            if (platform::GameObject* filled = stars->child(k)->findChild("Filled")) {
                // With earned at 2, k = 0 and 1 switch on and k = 2 switches off, so stale marks
                // are cleared too.
                filled->setActive(k < earned);
            }
        }
    }
}
