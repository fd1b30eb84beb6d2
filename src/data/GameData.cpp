/*
 * Keeps one level list alive across scenes: the first holder to wake becomes the instance, and a
 * later one destroys itself.
 */
#include "data/GameData.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

GameData* GameData::instance = nullptr;

void GameData::awake() {
    if (instance != nullptr) {
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    gameObject().markPersistent();
}

void GameData::onDestroy() {
    // A rejected duplicate is destroyed too and must not clear the survivor's pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

const Level::LevelInformation* GameData::levelOrFirst(int index) const {
    if (allLevelInformation.empty()) {
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(allLevelInformation.size())) {
        index = 0;
    }
    // Points into the list, so it goes stale once UserLevels::reload resizes that list.
    return &allLevelInformation[static_cast<std::size_t>(index)];
}
