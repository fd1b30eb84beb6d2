#pragma once
// The level buttons' stars: each direct child of this object is level i's button, and its
// child "Stars" holds one star per possible star, each with a child "Filled" that is shown
// for the stars the level's record holds (data/LevelRecords.h). Refreshed when the scene
// starts; nothing in the level selection changes the records.

#include "platform/core/Component.h"

class LevelTileStars : public platform::Behaviour {
  public:
    void Refresh();

    void start() override;
};
