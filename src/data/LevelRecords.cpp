/*
 * Reads and improves the stars and best time saved for each level. Both readers treat a damaged
 * value as no record, and recordLevelWin compares against what they return, so the next win can
 * replace a damaged value. Stars and time are judged separately: one win may improve either, both
 * or neither.
 */
#include "data/LevelRecords.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GameKeys.h"
#include "data/UserLevels.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {
// A player's own level keeps its records under its file's name.
std::string starsKey(int index) {
    // An index outside the player's own levels gives an empty name, which selects the key made
    // from the index.
    const std::string file = UserLevels::fileOf(index);
    return file.empty() ? GameKeys::LevelStarsKey(index) : GameKeys::UserLevelStarsKey(file);
}
std::string bestTimeKey(int index) {
    const std::string file = UserLevels::fileOf(index);
    return file.empty() ? GameKeys::LevelBestTimeKey(index) : GameKeys::UserLevelBestTimeKey(file);
}
}  // namespace

int savedLevelStars(const platform::Prefs& prefs, int index) {
    const std::string key = starsKey(index);
    const int stars = prefs.getInt(key, 0);
    if (stars < 0 || stars > kMaxLevelStars) {
        platform::log::warning("saved " + key + " is " + std::to_string(stars) + ", outside 0.." +
                               std::to_string(kMaxLevelStars) + "; read as 0");
        return 0;
    }
    return stars;
}

float savedLevelBestTime(const platform::Prefs& prefs, int index) {
    const std::string key = bestTimeKey(index);
    const float seconds = prefs.getFloat(key, 0.0f);
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        platform::log::warning("saved " + key + " is " + std::to_string(seconds) +
                               ", not a time in seconds; read as none");
        return 0.0f;
    }
    return seconds;
}

LevelRecordUpdate recordLevelWin(platform::Prefs& prefs, int index, int stars, float seconds) {
    LevelRecordUpdate update;
    // Clamped first, so that the value written is one savedLevelStars accepts.
    stars = std::clamp(stars, 0, kMaxLevelStars);
    if (stars > savedLevelStars(prefs, index)) {
        prefs.setInt(starsKey(index), stars);
        update.moreStars = true;
    }
    const float best = savedLevelBestTime(prefs, index);
    // A best of 0 means no time yet, so a first win of 42 s is stored; a later 40 s replaces it,
    // while 42 s or 45 s does not.
    if (std::isfinite(seconds) && seconds > 0.0f && (best == 0.0f || seconds < best)) {
        prefs.setFloat(bestTimeKey(index), seconds);
        update.newBestTime = true;
    }
    return update;
}
