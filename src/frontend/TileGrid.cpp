#include "frontend/TileGrid.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

void TileGrid::awake() {
    Arrange();
}

void TileGrid::Arrange() {
    const int count = gameObject().childCount();
    const int perRow = std::max(columns, 1);
    const int rowCount = std::max(rows, (count + perRow - 1) / perRow);
    if (rowCount == 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto* rect = gameObject().child(i)->getComponent<platform::UiRect>();
        if (rect == nullptr) {
            continue;
        }
        const float column = static_cast<float>(i % perRow);
        const float row = static_cast<float>(i / perRow);
        const float width = 1.0f / static_cast<float>(perRow);
        const float height = 1.0f / static_cast<float>(rowCount);
        rect->anchorMin = {column * width, 1.0f - (row + 1.0f) * height};
        rect->anchorMax = {(column + 1.0f) * width, 1.0f - row * height};
        rect->pivot = {0.5f, 0.5f};
        rect->offset = {};
        rect->size = {-gap.x, -gap.y};
    }
}
