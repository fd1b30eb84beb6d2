#pragma once
// Lays the children of its object out as a grid of equal tiles inside the object's rect:
// `columns` to a row, in child order from the top left, rows as many as the children need
// (or `rows` when that is more). Each tile keeps `gap` reference pixels from its
// neighbours. The children's own placement is replaced when the object is created, so a
// list built from a catalogue needs no per-entry position.
//
// With `activeOnly`, only the active children take tiles, in order (a grid that shows part
// of its list; call Arrange() after changing which). With `columns` 0 every child stands in
// one row. With a `tileWidth`, each column is that wide and the row is centred in the rect.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TileGrid : public platform::Behaviour {
  public:
    int columns = 5;
    int rows = 0;
    platform::Vec2 gap{12, 12};
    bool activeOnly = false;
    float tileWidth = 0.0f;  // reference pixels; 0 shares the rect's width

    /// Places every child now; also done when the object is created.
    void Arrange();

    void awake() override;
};
