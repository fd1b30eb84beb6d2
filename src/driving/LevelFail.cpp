#include "driving/LevelFail.h"

#include "driving/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"

void LevelFail::start() {
    Gm = engine().findObjectOfType<GameManager>();
    levleFail = false;
}

void LevelFail::takeLife() {
    if (Gm == nullptr) {
        return;
    }
    Gm->playerLife = Gm->playerLife + kObstacleHit;
}

void LevelFail::onCollisionEnter(const platform::Collision& collision) {
    if (Gm == nullptr || collision.gameObject == nullptr || !collision.gameObject->compareTag("Player")) {
        return;
    }
    takeLife();
    if (Gm->playerLife < 0.0f) {
        Gm->_levelFailed = true;
    }
}

void LevelFail::onTriggerEnter(platform::Collider& other) {
    if (Gm == nullptr || !other.gameObject().compareTag("Player")) {
        return;
    }
    takeLife();
    if (Gm->playerLife < 0.0f) {
        levleFail = true;
        Gm->_levelFailed = true;
    }
}
