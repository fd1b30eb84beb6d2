#include "driving/StarGrade.h"

#include <cmath>
#include <cstdio>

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
    grade.timeStar = !hasPar || tenths(seconds) <= tenths(parTime);
    grade.stars = 1 + (grade.noHitStar ? 1 : 0) + (grade.timeStar ? 1 : 0);

    if (grade.noHitStar) {
        grade.hitLine = "No hits";
    } else {
        grade.hitLine = std::to_string(hits) + (hits == 1 ? " hit" : " hits");
    }
    if (!hasPar) {
        grade.timeLine = "No par time";
    } else if (grade.timeStar) {
        grade.timeLine = "Within par " + formatParTime(parTime);
    } else {
        grade.timeLine = formatLevelTime(seconds) + ", par " + formatParTime(parTime);
    }
    return grade;
}
