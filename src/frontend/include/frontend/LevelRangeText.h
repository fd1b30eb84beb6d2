#pragma once
// Writes which levels a level set holds on a text of its header: "Levels 1–5", or "Level 16"
// for a set of one. The levels run from `firstLevel` (an index), `levelCount` of them.

#include "platform/core/Component.h"

namespace platform {
class Text;
}

class LevelRangeText : public platform::Behaviour {
  public:
    int firstLevel = 0;
    int levelCount = 0;
    /// Where the range is written; null writes it to a Text on this object.
    platform::Text* text = nullptr;

    void awake() override;
};
