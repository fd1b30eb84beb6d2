#pragma once
// What a counted hit feels like: the life bar blinks in its flash colour, the driving camera
// shakes briefly and the audio facade plays the sound of what was hit. Obstacles call
// FeelHit once for every hit they count; the state stays readable for scripts.

#include <string>

#include "platform/core/Component.h"

namespace platform {
class FollowCamera;
class Image;
class Sprite;
}  // namespace platform

class HitFeedback : public platform::Behaviour {
  public:
    platform::Image* lifeBar = nullptr;
    /// Shown on the life bar while a blink is on; without one the bar fades instead.
    const platform::Sprite* flashSprite = nullptr;
    /// The camera to shake; null shakes the scene's FollowCamera (found on the first frame).
    platform::FollowCamera* followCamera = nullptr;
    float flashSeconds = 0.6f;  ///< s of game time the bar blinks for
    float blinkSeconds = 0.1f;  ///< s on, then as long off
    float shakeMetres = 0.3f;
    float shakeSeconds = 0.35f;

    int hitsFelt = 0;
    /// The kind the last hit named ("cone", "barrier", "wall", "car", "walker"), "" before any.
    std::string lastHitKind;

    /// One counted hit of an obstacle of `kind`: blink, shake, sound.
    void FeelHit(const std::string& kind);
    /// Seconds of the life bar's blinking still to come (0 when still).
    float lifeBarFlash() const { return flashLeft_; }
    /// Whether the bar shows its flash right now (a blink is on).
    bool lifeBarLit() const { return lit_; }

    void start() override;
    void update() override;

  private:
    void showBlink();

    const platform::Sprite* barSprite_ = nullptr;
    float barAlpha_ = 1.0f;
    float flashLeft_ = 0.0f;
    bool lit_ = false;
};
