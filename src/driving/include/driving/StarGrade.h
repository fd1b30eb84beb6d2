#pragma once
// How a won level is graded: one star for parking (every win has it), one for no counted
// hit, one for a time within the level's par. A time counts as shown, rounded to tenths of
// a second, so "30.0 s, par 30 s" never loses a star. A level without a par (0) gives the
// time star to every win. Each star comes with its line for the complete screen: what was
// earned, or why it was missed ("2 hits", "41.2 s, par 30 s").

#include <string>

#include "platform/core/Translations.h"

struct StarGrade {
    int stars = 0;
    bool noHitStar = false;
    bool timeStar = false;
    /// "No hits" when earned, else "1 hit", "2 hits".
    std::string hitLine;
    /// "Within par 30 s" (or "No par time") when earned, else "41.2 s, par 30 s".
    std::string timeLine;
    /// The same lines as formats and values, for the screen to translate.
    platform::Message hitMessage;
    platform::Message timeMessage;
};

StarGrade gradeWin(int hits, float seconds, float parTime);

/// A level time as the screens show it: "41.2 s" (tenths; negative or not finite is 0).
std::string formatLevelTime(float seconds);
/// A par time: whole seconds without decimals ("30 s"), else tenths ("27.5 s").
std::string formatParTime(float parTime);
