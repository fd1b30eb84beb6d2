/*
 * Turns a won level's hits and time into one to three stars and the messages that explain them,
 * rounding times to tenths before comparing or printing them so that the star agrees with the
 * numbers shown.
 */
#include "driving/StarGrade.h"

#include <cmath>
#include <cstdio>
#include "platform/core/Tr.h"

namespace {
float tenths(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        return 0.0f;
    }
    return std::round(seconds * 10.0f) / 10.0f;
}
}  // namespace

std::string formatLevelTime(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(tenths(seconds)));
    return text;
}

std::string formatParTime(float parTime) {
    const float shown = tenths(parTime);
    char text[32];
    // Tested after rounding, so 29.97 prints as "30 s" while 32.5 prints as "32.5 s".
    if (shown == std::floor(shown)) {
        std::snprintf(text, sizeof text, "%.0f s", static_cast<double>(shown));
    } else {
        std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(shown));
    }
    return text;
}

StarGrade gradeWin(int hits, float seconds, float parTime) {
    StarGrade grade;
    grade.noHitStar = hits <= 0;
    const bool hasPar = std::isfinite(parTime) && parTime > 0.0f;
    // 30.04 s against a par of 30 s still earns the star, as both round to 30.0; 30.06 s rounds to
    // 30.1 and does not. Without a usable par the star is given.
    grade.timeStar = !hasPar || tenths(seconds) <= tenths(parTime);
    grade.stars = 1 + (grade.noHitStar ? 1 : 0) + (grade.timeStar ? 1 : 0);

    using platform::tr;
    if (grade.noHitStar) {
        grade.hitMessage = {tr("No hits"), {}};
    } else if (hits == 1) {
        grade.hitMessage = {tr("1 hit"), {}};
    } else {
        grade.hitMessage = {tr("%s hits"), {std::to_string(hits)}};
    }
    if (!hasPar) {
        grade.timeMessage = {tr("No par time"), {}};
    } else if (grade.timeStar) {
        grade.timeMessage = {tr("Within par %s"), {formatParTime(parTime)}};
    } else {
        grade.timeMessage = {tr("%1$s, par %2$s"),
                             {formatLevelTime(seconds), formatParTime(parTime)}};
    }
    grade.hitLine = grade.hitMessage.english();
    grade.timeLine = grade.timeMessage.english();
    return grade;
}
