/*
 * Makes a hit felt through a blinking life bar, a camera shake and a sound. FeelHit refills the
 * flash time, update runs it down, and both redraw the bar from what is left. The count of hits
 * kept here is what LevelGrade later grades.
 */
#include "driving/HitFeedback.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Ui.h"
#include "services/AudioController.h"
#include "vehicle/FollowCamera.h"

namespace {
// The bar's alpha during an off blink when it has no flash sprite to show.
constexpr float kFadedAlpha = 0.25f;
}  // namespace

void HitFeedback::start() {
    if (followCamera == nullptr) {
        followCamera = engine().findObjectOfType<platform::FollowCamera>();
    }
    // The bar's own look is remembered here because showBlink overwrites it and needs it back when
    // the flash ends.
    if (lifeBar != nullptr) {
        barSprite_ = lifeBar->sprite;
        barAlpha_ = lifeBar->color.a;
    }
}

void HitFeedback::FeelHit(const std::string& kind) {
    ++hitsFelt;
    lastHitKind = kind;
    flashLeft_ = std::max(flashSeconds, 0.0f);
    showBlink();
    if (followCamera != nullptr) {
        followCamera->shake(shakeMetres, shakeSeconds);
    }
    playHitSound(kind);
}

void HitFeedback::update() {
    if (!(flashLeft_ > 0.0f)) {
        return;
    }
    flashLeft_ = std::max(0.0f, flashLeft_ - engine().deltaTime());
    showBlink();
}

void HitFeedback::showBlink() {
    const float elapsed = std::max(flashSeconds, 0.0f) - flashLeft_;
    // Even blinks are lit, odd ones are not: with blinks of 0.1 s, 0.25 s into the flash is blink
    // 2, so lit.
    const int blink = blinkSeconds > 0.0f ? static_cast<int>(elapsed / blinkSeconds) : 0;
    lit_ = flashLeft_ > 0.0f && blink % 2 == 0;
    if (lifeBar == nullptr) {
        return;
    }
    if (flashSprite != nullptr) {
        lifeBar->sprite = lit_ ? flashSprite : barSprite_;
    } else {
        lifeBar->color.a = lit_ ? barAlpha_ * kFadedAlpha : barAlpha_;
    }
}
