#pragma once
// An obstacle: every hit by the car takes 0.35 of its life. The hit that takes the life
// below zero fails the level, whether the obstacle is solid or a trigger volume (a
// trigger obstacle also sets its own levleFail mark). One contact is one hit: touching the
// same obstacle again within 0.5 s of game time of its last counted hit (a scrape that
// flickers between touching and not) counts nothing more. Each counted hit is felt through
// the scene's HitFeedback, as the obstacle's hitKind.

#include <string>

#include "platform/core/Component.h"

class GameManager;
class HitFeedback;

class LevelFail : public platform::Behaviour {
  public:
    GameManager* Gm = nullptr;  // found on the first frame
    bool levleFail = false;
    /// What the car hit, for the sound and the scripts: "cone", "barrier", "wall", "car" or
    /// "walker".
    std::string hitKind = "barrier";

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

  private:
    bool countsAsNewHit();
    /// Takes a hit's life unless it is the same contact again; true when it did.
    bool takeLife();

    HitFeedback* feedback_ = nullptr;  // found on the first frame; may be absent
    bool hitCounted_ = false;
    double lastHitTime_ = 0.0;  // game time of the last counted hit
};

inline constexpr float kObstacleHit = -0.35f;
inline constexpr double kSameContactSeconds = 0.5;
