#pragma once
// An obstacle: every hit by the car takes 0.35 of its life. The hit that takes the life
// below zero fails the level, whether the obstacle is solid or a trigger volume (a
// trigger obstacle also sets its own levleFail mark).

#include "platform/core/Component.h"

class GameManager;

class LevelFail : public platform::Behaviour {
public:
    GameManager* Gm = nullptr;  // found on the first frame
    bool levleFail = false;

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void takeLife();
};

inline constexpr float kObstacleHit = -0.35f;
