#pragma once
// The level catalogue holder: persistent, registered once. A later duplicate removes its
// own object at once, within its creation, and never registers.

#include <vector>

#include "data/CatalogueRecords.h"
#include "platform/core/Component.h"

class GameData : public platform::Behaviour {
  public:
    static GameData* instance;

    std::vector<Level::LevelInformation> allLevelInformation;

    /// Entry `index`, or entry 0 when the index is outside the catalogue (stale or edited
    /// saved data); null only for an empty catalogue.
    const Level::LevelInformation* levelOrFirst(int index) const;

    void awake() override;
    void onDestroy() override;
};
