#pragma once
// The driving camera: a behaviour on the camera object that follows the player's car.
//
// Each frame its x/z moves towards the car's position plus a look-ahead along the car's
// velocity (lookAhead seconds of travel, at most maxLookAhead metres), through a
// critically damped spring of smoothTime; its height stays as placed. With
// rotateWithTarget the view turns with the car's heading (through the same kind of
// spring) and the Camera on this object is told to rotate with its object. The Camera's
// zoom eases out with speed: zoomOut is the fraction of view added at zoomOutSpeed km/h
// (and above). Game time drives it, so it holds still while the game is paused.
//
// A shake is a small offset added on top of wherever the camera's own motion puts it: taken
// off at the start of each update and put back at the end, so following (and anything else
// that moves the camera in between) never sees it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class GameObject;

/// One step of a critically damped spring from `current` towards `target`, reaching it in
/// about `smoothTime` seconds without overshoot; `velocity` carries over between calls.
/// A smoothTime of 0 (or less) jumps to the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

class FollowCamera : public Behaviour {
  public:
    /// What to follow; null follows the active player vehicle (looked up each frame).
    GameObject* target = nullptr;
    float smoothTime = 0.25f;  ///< s
    /// s of velocity; above smoothTime, so the view leads the car instead of trailing it
    float lookAhead = 0.6f;
    float maxLookAhead = 6.0f;  ///< m
    bool rotateWithTarget = false;
    float rotationSmoothTime = 0.4f;  ///< s
    float zoomOut = 0.25f;
    float zoomOutSpeed = 60.0f;  ///< km/h
    /// Jumps onto the target the first time one is found, instead of gliding in.
    bool snapOnStart = true;
    /// m the view's centre sits beyond the target, up the screen: keeps the car in the
    /// middle of what a header over the top of the view leaves visible.
    float framing = 0.0f;

    /// The object followed this frame, or null.
    GameObject* followed() const;
    /// Puts the camera on its target now, with no motion left over (after a teleport).
    void snap();
    /// Shakes the view by up to `metres` on the ground, dying away over `seconds` of game
    /// time. A new shake replaces one still running when it is stronger.
    void shake(float metres, float seconds);
    /// The shake's current reach in metres (0 when still).
    float shakeAmplitude() const;
    /// Where the camera's x/z heads for while following `object`: its position, the
    /// look-ahead and the framing.
    Vec2 aimPoint(const GameObject& object) const;
    /// The framing as an x/z offset in the world, for the view's current heading.
    Vec2 framingOffset() const;

    void start() override;
    void update() override;

  private:
    void follow();
    void takeOutShake();
    void putInShake(float dt);

    float baseZoom_ = 1.0f;
    Vec2 velocity_{};
    float yawVelocity_ = 0.0f;
    float zoomVelocity_ = 0.0f;
    bool placed_ = false;
    Vec2 shakeOffset_{};
    float shakeMetres_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

}  // namespace platform
