/*
 * Defines the shared instance pointers of two catalogue holders and, when AllLevelSet wakes, pairs
 * up the children of three parent objects by index.
 */
#include "data/CatalogueHolders.h"

#include <algorithm>

#include "platform/core/GameObject.h"

Cars_Information* Cars_Information::instance = nullptr;
AllLevelSet* AllLevelSet::instance = nullptr;

void AllLevelSet::awake() {
    instance = this;
    if (firstObjects == nullptr || secondObjects == nullptr || thirdObjects == nullptr) {
        return;
    }
    // The shortest list decides: 5, 4 and 6 children give 4 sets.
    const int sets = std::min(
        {firstObjects->childCount(), secondObjects->childCount(), thirdObjects->childCount()});
    for (int k = 0; k < sets; ++k) {
        allSetInfo.push_back(SetInfo::Set_Info{firstObjects->child(k), secondObjects->child(k),
                                               thirdObjects->child(k)});
    }
}
