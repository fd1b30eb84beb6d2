#pragma once
// Shows how many stars the player holds over a run of levels, out of the most they could
// hold ("7 / 15"): a level set's share on its header, or every level on the menu. The
// levels run from `firstLevel`, `levelCount` of them (0: to the end of the level
// catalogue); the stars are the levels' records (data/LevelRecords.h).

#include "platform/core/Component.h"

namespace platform {
class Text;
}

class StarCount : public platform::Behaviour {
  public:
    int firstLevel = 0;
    int levelCount = 0;
    /// Where the count is written; null writes it to a Text on this object.
    platform::Text* text = nullptr;

    void Refresh();
    /// The stars held and the most there are, as last shown.
    int stars() const { return stars_; }
    int maxStars() const { return maxStars_; }

    void start() override;

  private:
    int stars_ = 0;
    int maxStars_ = 0;
};
