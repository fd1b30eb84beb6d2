/*
 * Groups consecutive levels into sets by title and finds the set an index falls in.
 */
#include "data/LevelSets.h"

std::vector<LevelSet> levelSetsOf(const std::vector<std::string>& setOfEachLevel) {
    std::vector<LevelSet> sets;
    for (int i = 0; i < static_cast<int>(setOfEachLevel.size()); ++i) {
        const std::string& title = setOfEachLevel[static_cast<std::size_t>(i)];
        // An empty title continues the current set: A, empty, A, B gives A from 0 with 3 levels
        // and B from 3 with 1. A title that returns after another one opens a new set.
        if (sets.empty() || (!title.empty() && title != sets.back().title)) {
            sets.push_back(LevelSet{title, i, 1});
        } else {
            ++sets.back().count;
        }
    }
    return sets;
}

int levelSetHolding(const std::vector<LevelSet>& sets, int levelIndex) {
    for (int k = 0; k < static_cast<int>(sets.size()); ++k) {
        const LevelSet& set = sets[static_cast<std::size_t>(k)];
        if (levelIndex >= set.first && levelIndex < set.first + set.count) {
            return k;
        }
    }
    return -1;
}
