/*
 * Grades a won level and presents the result. GradeWin takes the hits and the time, has the stars
 * worked out, saves the record and fills in the text lines; from then on update pops the earned
 * stars in one after another. The graded_ flag ties the two together: it holds the animation back
 * until there is a grade and keeps the grade from being made twice.
 */
#include "driving/LevelGrade.h"

#include <algorithm>
#include <cmath>

#include "data/LevelRecords.h"
#include "driving/GameManager.h"
#include "driving/HitFeedback.h"
#include "driving/LevelTimer.h"
#include "driving/StarGrade.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

namespace {
// A pop that overshoots to 120% and settles at full size.
float popScale(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // Rises in the first 70% of the pop and shrinks back in the rest: t = 0.35 gives 0.6, 0.7
    // gives the peak of 1.2, and 0.85 gives 1.1.
    return t < 0.7f ? 1.2f * (t / 0.7f) : 1.2f - 0.2f * ((t - 0.7f) / 0.3f);
}

void setText(platform::Text* text, const platform::Message& words, platform::Color color) {
    if (text != nullptr) {
        text->setMessage(words);
        text->color = color;
    }
}

void setLit(platform::GameObject* marker, bool lit) {
    if (marker == nullptr) {
        return;
    }
    // Only the child named "Filled" is switched, so the marker itself stays visible when its star
    // is missed.
    if (platform::GameObject* filled = marker->findChild("Filled")) {
        filled->setActive(lit);
    }
}
}  // namespace

void LevelGrade::start() {
    if (timer == nullptr) {
        timer = engine().findObjectOfType<LevelTimer>();
    }
    if (hitFeedback == nullptr) {
        hitFeedback = engine().findObjectOfType<HitFeedback>();
    }
    for (int i = 0; i < static_cast<int>(starObjects.size()); ++i) {
        showStar(i, 0.0f, false);
    }
}

void LevelGrade::GradeWin() {
    // Level_Complete can run again while the car stays parked. Without this check each pass would
    // record the win again and restart the star animation from zero.
    if (graded_) {
        return;
    }
    graded_ = true;
    sinceGraded_ = 0.0;
    const GameManager* manager = engine().findObjectOfType<GameManager>();
    const int level = manager != nullptr ? manager->playedLevelIndex() : 0;
    seconds_ = timer != nullptr ? timer->seconds() : 0.0f;
    const int hits = hitFeedback != nullptr ? hitFeedback->hitsFelt : 0;
    // A missing timer gives zero seconds and a par of 0, and missing hit feedback counts as no
    // hits.
    const StarGrade grade = gradeWin(hits, seconds_, timer != nullptr ? timer->parTime() : 0.0f);
    stars_ = grade.stars;
    noHitStar_ = grade.noHitStar;
    timeStar_ = grade.timeStar;
    hitLine_ = grade.hitLine;
    timeLine_ = grade.timeLine;
    hitMessage_ = grade.hitMessage;
    timeMessage_ = grade.timeMessage;

    // A replay is graded and shown but leaves the saved record alone. With no manager the win
    // counts as a real one on level 0.
    if (manager == nullptr || !manager->isReplay()) {
        const LevelRecordUpdate saved = recordLevelWin(engine().prefs(), level, stars_, seconds_);
        newBest_ = saved.newBestTime;
    }
    // Read after the save, so the line takes this win into account.
    bestTime_ = savedLevelBestTime(engine().prefs(), level);
    showLines();
}

// Changes only the record line's data; stars and grade stay. With newBest true the line shows this
// run's own time, and bestTime appears only when it is false.
void LevelGrade::showRecord(bool newBest, float bestTime) {
    newBest_ = newBest;
    bestTime_ = bestTime;
    showLines();
}

void LevelGrade::update() {
    if (!graded_) {
        return;
    }
    sinceGraded_ += engine().deltaTime();
    int shown = 0;
    for (int i = 0; i < static_cast<int>(starObjects.size()); ++i) {
        const bool earned = i < stars_;
        // Each star waits its turn: with a first delay of 0.5 s, an interval of 0.4 s and a pop of
        // 0.3 s, the third star starts at 1.3 s and is full at 1.6 s. A pop time of zero makes it
        // appear at full size at once.
        const float begin = firstStarDelay + starInterval * static_cast<float>(i);
        const float t = popSeconds > 0.0f ? static_cast<float>(sinceGraded_ - begin) / popSeconds
                                          : (sinceGraded_ >= begin ? 1.0f : 0.0f);
        if (earned && t >= 1.0f) {
            ++shown;
        }
        showStar(i, earned ? popScale(t) : 0.0f, earned && t > 0.0f);
    }
    starsShown_ = std::min(shown, stars_);
}

// The index must lie within starObjects, as it is not checked here; both callers loop over that
// list.
void LevelGrade::showStar(int index, float scale, bool filled) {
    platform::GameObject* star = starObjects[static_cast<std::size_t>(index)];
    if (star == nullptr) {
        return;
    }
    platform::GameObject* fill = star->findChild("Filled");
    if (fill == nullptr) {
        return;
    }
    fill->setActive(filled);
    const auto* outer = star->getComponent<platform::UiRect>();
    auto* rect = fill->getComponent<platform::UiRect>();
    if (outer != nullptr && rect != nullptr) {
        // Centred anchors and pivot make the fill grow from the middle of the star. Its size is
        // taken from the outer star each time, never from its own last size, so the scale does not
        // build up from frame to frame.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->pivot = {0.5f, 0.5f};
        rect->offset = {};
        rect->size = {outer->size.x * scale, outer->size.y * scale};
    }
}

void LevelGrade::showLines() {
    setText(hitText, hitMessage_, noHitStar_ ? earnedColor : missedColor);
    setText(timeText, timeMessage_, timeStar_ ? earnedColor : missedColor);
    setLit(hitMarker, noHitStar_);
    setLit(timeMarker, timeStar_);
    if (bestText != nullptr) {
        bestText->setMessage(
            newBest_ ? platform::tr("New best time: %s") : platform::tr("Best time %s"),
            {formatLevelTime(newBest_ ? seconds_ : bestTime_)});
    }
}
