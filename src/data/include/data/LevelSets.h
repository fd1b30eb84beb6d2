#pragma once
// The level sets, as the levels catalogue writes them: each entry may name its set
// ("set": "ROOKIE"); consecutive entries naming the same set form it, and an entry naming
// none (or "") joins the set of the entry before. The level selection shows one set at a
// time; its headers are made from the catalogue by the same rule ("groupBy": "set").

#include <string>
#include <vector>

struct LevelSet {
    std::string title;  ///< as the catalogue writes it; "" when the first entries name none
    int first = 0;      ///< level index of its first level
    int count = 0;      ///< how many levels it holds, at least 1
};

/// The sets made by the set names of the levels in order ("" for none).
std::vector<LevelSet> levelSetsOf(const std::vector<std::string>& setOfEachLevel);

/// The index of the set holding level `levelIndex`, or -1 when no set does.
int levelSetHolding(const std::vector<LevelSet>& sets, int levelIndex);
