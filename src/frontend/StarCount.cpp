/*
 * Adds up the saved stars over a run of levels and writes the sum against the most that run can
 * give.
 */
#include "frontend/StarCount.h"

#include <algorithm>
#include <string>

#include "data/GameData.h"
#include "data/LevelRecords.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

void StarCount::start() {
    Refresh();
}

void StarCount::Refresh() {
    const int levels = GameData::instance != nullptr
                           ? static_cast<int>(GameData::instance->allLevelInformation.size())
                           : 0;
    const int first = std::clamp(firstLevel, 0, levels);
    // Both ends stay inside the catalogue. With 12 levels, firstLevel 10 and levelCount 5, the run
    // is levels 10 and 11, so the maximum counts two levels.
    const int end = levelCount > 0 ? std::min(levels, first + levelCount) : levels;
    stars_ = 0;
    for (int i = first; i < end; ++i) {
        stars_ += savedLevelStars(engine().prefs(), i);
    }
    maxStars_ = (end - first) * kMaxLevelStars;
    platform::Text* shown = text != nullptr ? text : gameObject().getComponent<platform::Text>();
    if (shown != nullptr) {
        shown->text = std::to_string(stars_) + " / " + std::to_string(maxStars_);
    }
}
