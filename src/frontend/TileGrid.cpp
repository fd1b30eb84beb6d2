/*
 * Places an object's children as grid tiles by rewriting their anchors, offsets and sizes. Arrange
 * first gathers the children that take part, then derives the row count, then places each tile by
 * its position in that list, so skipped children leave no hole.
 */
#include "frontend/TileGrid.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

void TileGrid::awake() {
    Arrange();
}

void TileGrid::Arrange() {
    std::vector<platform::UiRect*> tiles;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        platform::GameObject* child = gameObject().child(i);
        auto* rect = child->getComponent<platform::UiRect>();
        if (rect != nullptr && (!activeOnly || child->activeSelf())) {
            tiles.push_back(rect);
        }
    }
    const int count = static_cast<int>(tiles.size());
    // The floor of 1 keeps the divisions below valid when there are no tiles.
    const int perRow = columns > 0 ? columns : std::max(count, 1);
    // Rounds up: 7 tiles at 5 per row give (7 + 4) / 5 = 2 rows.
    const int rowCount = std::max(rows, (count + perRow - 1) / perRow);
    if (rowCount == 0) {
        return;
    }
    const float height = 1.0f / static_cast<float>(rowCount);
    for (int i = 0; i < count; ++i) {
        platform::UiRect* rect = tiles[static_cast<std::size_t>(i)];
        const float column = static_cast<float>(i % perRow);
        const float row = static_cast<float>(i / perRow);
        // Anchors count upwards from the bottom, so row 0 gets the topmost band.
        rect->anchorMin.y = 1.0f - (row + 1.0f) * height;
        rect->anchorMax.y = 1.0f - row * height;
        rect->pivot = {0.5f, 0.5f};
        if (tileWidth > 0.0f) {
            // Fixed columns, the row centred: every tile anchors on the centre line.
            const int inRow = std::min(perRow, count - static_cast<int>(row) * perRow);
            rect->anchorMin.x = 0.5f;
            rect->anchorMax.x = 0.5f;
            // Three tiles of width 100 sit at -100, 0 and 100.
            rect->offset = {(column - static_cast<float>(inRow - 1) * 0.5f) * tileWidth, 0.0f};
            rect->size = {tileWidth - gap.x, -gap.y};
            continue;
        }
        const float width = 1.0f / static_cast<float>(perRow);
        rect->anchorMin.x = column * width;
        rect->anchorMax.x = (column + 1.0f) * width;
        rect->offset = {};
        rect->size = {-gap.x, -gap.y};
    }
}
