#pragma once
// The level catalogue holder: persistent, registered once. A later duplicate removes its
// own object at once, within its creation, and never registers. Players' own levels
// (data/UserLevels.h) bring the registered holder's lists up to date when they are read.

#include <vector>

#include "data/CatalogueRecords.h"
#include "data/LevelSets.h"
#include "platform/core/Component.h"

class GameData : public platform::Behaviour {
  public:
    static GameData* instance;

    std::vector<Level::LevelInformation> allLevelInformation;
    /// The set each level names in the catalogue ("" for none), in level order.
    std::vector<std::string> levelSetTitles;

    /// The level sets those names make (data/LevelSets.h).
    std::vector<LevelSet> levelSets() const { return levelSetsOf(levelSetTitles); }

    /// Entry `index`, or entry 0 when the index is outside the catalogue (stale or edited
    /// saved data); null only for an empty catalogue.
    const Level::LevelInformation* levelOrFirst(int index) const;

    void awake() override;
    void onDestroy() override;
};
