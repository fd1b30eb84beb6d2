#pragma once
// A level's saved records: the most stars a win earned and the best time, under the keys
// GameKeys::LevelStarsKey and LevelBestTimeKey (a player's own level: UserLevelStarsKey and
// UserLevelBestTimeKey, by its file). Records never go backwards: a win saves
// its stars only when they are more than saved, and its time only when there is no best
// time yet or it is faster. Reads check the stored value (stale or edited saved data):
// anything out of range reads as "no record" with one log line naming the key.

namespace platform {
class Prefs;
}

inline constexpr int kMaxLevelStars = 3;

/// Stars saved for level `index`: 0..3, 0 when never won or the stored value is bad.
int savedLevelStars(const platform::Prefs& prefs, int index);

/// Best time saved for level `index`, game seconds; 0 when there is none or the stored
/// value is not a finite, non-negative number.
float savedLevelBestTime(const platform::Prefs& prefs, int index);

/// What a win changed in the level's records.
struct LevelRecordUpdate {
    bool moreStars = false;    ///< the win's stars were saved (more than before)
    bool newBestTime = false;  ///< the win's time was saved (the first, or faster)
};

/// Saves a win of level `index` with `stars` (clamped to 0..3) in `seconds`, keeping the
/// records from going backwards. A time that is not finite or not above 0 is not saved.
LevelRecordUpdate recordLevelWin(platform::Prefs& prefs, int index, int stars, float seconds);
