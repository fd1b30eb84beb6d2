/*
 * Turns the player's contact with an obstacle into lost life and, once life runs out, into a
 * failed level. Solid and trigger contacts both go through takeLife, which drops repeats of the
 * same contact, and the failure reaches GameManager through its _levelFailed flag.
 */
#include "driving/LevelFail.h"

#include "driving/GameManager.h"
#include "driving/HitFeedback.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

void LevelFail::start() {
    Gm = engine().findObjectOfType<GameManager>();
    feedback_ = engine().findObjectOfType<HitFeedback>();
    levleFail = false;
}

bool LevelFail::countsAsNewHit() {
    const double now = engine().time();
    // The window runs from the last counted hit, so ignored contacts do not extend it. hitCounted_
    // lets the very first hit through whatever the clock says.
    if (hitCounted_ && now - lastHitTime_ < kSameContactSeconds) {
        return false;
    }
    hitCounted_ = true;
    lastHitTime_ = now;
    return true;
}

bool LevelFail::takeLife() {
    if (Gm == nullptr || !countsAsNewHit()) {
        return false;
    }
    Gm->playerLife = Gm->playerLife + kObstacleHit;
    if (feedback_ != nullptr) {
        feedback_->FeelHit(hitKind);
    }
    return true;
}

void LevelFail::onCollisionEnter(const platform::Collision& collision) {
    if (Gm == nullptr || collision.gameObject == nullptr ||
        !collision.gameObject->compareTag("Player")) {
        return;
    }
    // Life of exactly zero plays on; only a counted hit that takes it below zero fails the level.
    if (takeLife() && Gm->playerLife < 0.0f) {
        Gm->_levelFailed = true;
    }
}

void LevelFail::onTriggerEnter(platform::Collider& other) {
    if (Gm == nullptr || !other.gameObject().compareTag("Player")) {
        return;
    }
    if (takeLife() && Gm->playerLife < 0.0f) {
        levleFail = true;
        Gm->_levelFailed = true;
    }
}
