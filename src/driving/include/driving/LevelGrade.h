#pragma once
// The complete screen's grade: when a level is won, its stars (StarGrade: parking, no
// counted hit, time within par) with the reason for each star missed, and the level's
// best time. The win is saved in the level's records, which never go backwards
// (data/LevelRecords.h). The stars earned then pop in one after another on game time.
// GameManager calls GradeWin from Level_Complete; only the first call of a level counts.
// A replayed win (GameManager::isReplay) is graded and shown but not saved.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Translations.h"

namespace platform {
class GameObject;
class Text;
class TypeRegistry;
}  // namespace platform

class HitFeedback;
class LevelTimer;

class LevelGrade : public platform::Behaviour {
  public:
    /// The clock and the hit count; null finds the scene's own on the first frame.
    LevelTimer* timer = nullptr;
    HitFeedback* hitFeedback = nullptr;
    /// The three stars, in order; each has a child "Filled" shown once it is earned and
    /// has popped in.
    std::vector<platform::GameObject*> starObjects;
    platform::Text* hitText = nullptr;   ///< "No hits" or "2 hits"
    platform::Text* timeText = nullptr;  ///< "Within par 30 s" or "41.2 s, par 30 s"
    platform::Text* bestText = nullptr;  ///< "Best 9.8 s" or "New best time!"
    /// Each line's marker star, lit when that star was earned.
    platform::GameObject* hitMarker = nullptr;
    platform::GameObject* timeMarker = nullptr;
    platform::Color earnedColor{0.85f, 0.92f, 1.0f, 1};
    platform::Color missedColor{1.0f, 0.55f, 0.35f, 1};
    float firstStarDelay = 0.3f;  ///< s of game time before the first star pops in
    float starInterval = 0.35f;   ///< s between stars
    float popSeconds = 0.25f;     ///< s a star takes to grow in, overshooting a little

    void GradeWin();
    /// Shows the record line as a win showed it before (the replay viewer's way back: a
    /// replayed win saves nothing, so it cannot tell a new best by itself).
    void showRecord(bool newBest, float bestTime);

    bool graded() const { return graded_; }
    int stars() const { return stars_; }
    /// Stars that have popped in so far (reaches stars() at the end of the animation).
    int starsShown() const { return starsShown_; }
    /// Why the hit star was missed ("2 hits"), "" when earned or before the win.
    std::string hitReason() const { return noHitStar_ ? std::string() : hitLine_; }
    /// Why the time star was missed ("41.2 s, par 30 s"), "" when earned or before.
    std::string timeReason() const { return timeStar_ ? std::string() : timeLine_; }
    const std::string& hitLine() const { return hitLine_; }
    const std::string& timeLine() const { return timeLine_; }
    /// The win's time, s.
    float seconds() const { return seconds_; }
    /// The level's best time after this win, s (0 before a win).
    float bestTime() const { return bestTime_; }
    /// This win set the best time.
    bool newBest() const { return newBest_; }

    void start() override;
    void update() override;

  private:
    void showStar(int index, float scale, bool filled);
    void showLines();

    bool graded_ = false;
    int stars_ = 0;
    int starsShown_ = 0;
    bool noHitStar_ = true;
    bool timeStar_ = true;
    std::string hitLine_;
    std::string timeLine_;
    // The two lines as shown: formats and their values, translated where shown.
    platform::Message hitMessage_;
    platform::Message timeMessage_;
    float seconds_ = 0.0f;
    float bestTime_ = 0.0f;
    bool newBest_ = false;
    double sinceGraded_ = 0.0;
};
