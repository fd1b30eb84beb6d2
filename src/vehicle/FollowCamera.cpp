/*
 * Steers a camera object over the object it follows. Each update() takes out last frame's shake,
 * eases position, yaw and zoom towards their goals, then adds a new shake, so the easing works
 * from an unshaken position. smoothDamp keeps its state in the velocity members, and snap() zeroes
 * those for position and yaw when it jumps straight to the goal. Ground positions travel as Vec2
 * with world z in y, and the camera's height is left alone.
 */
#include "vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {
namespace {

constexpr float kZoomSmoothTime = 0.8f;
constexpr float kKmhPerMs = 3.6f;

// Brings an angle into (-180, 180]. fmod leaves less than one full turn either way, so a single
// correction is enough: 350 becomes -10 and -180 becomes 180.
float wrapped(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

Vec3 velocityOf(const GameObject& object) {
    const auto* body = object.getComponent<RigidBody>();
    return body != nullptr ? body->velocity() : Vec3{};
}

}  // namespace

// Returns the next value on the way to target; velocity is state the caller must keep between
// calls, one per smoothed quantity. From 0 to 10 at rest with smoothTime 1 and dt 0.1, decay is
// about 0.819, so the result is about 0.17 and velocity about 3.28.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(smoothTime > 0.0f)) {
        velocity = 0.0f;
        return target;
    }
    // A frame without time keeps velocity too, so the motion resumes where it stopped.
    if (!(dt > 0.0f)) {
        return current;
    }
    // The closed form of a critically damped spring, with a cheap exponential.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The approximation may cross the target; a critically damped spring never does.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// An explicit target that is inactive yields null, not the player's car, and the camera then stays
// where it is.
GameObject* FollowCamera::followed() const {
    if (target != nullptr) {
        return target->activeInHierarchy() ? target : nullptr;
    }
    VehicleController* car = VehicleRegistry::findActivePlayerVehicle(engine());
    return car != nullptr ? &car->gameObject() : nullptr;
}

Vec2 FollowCamera::aimPoint(const GameObject& object) const {
    const Vec3 p = object.position();
    const Vec3 v = velocityOf(object);
    Vec2 ahead{v.x * lookAhead, v.z * lookAhead};
    const float length = ahead.length();
    // The cap shortens the lead but keeps its direction: 15 m with a limit of 10 is scaled by
    // 10/15. The second test keeps a negative limit from dividing by zero at standstill.
    if (length > maxLookAhead && length > 0.0f) {
        ahead = ahead * (std::max(maxLookAhead, 0.0f) / length);
    }
    const Vec2 framed = framingOffset();
    return {p.x + ahead.x + framed.x, p.z + ahead.y + framed.y};
}

// Shifts the aim up the screen by framing. A camera that does not turn has +z at the top; at a
// heading of 90 degrees the whole shift goes to +x.
Vec2 FollowCamera::framingOffset() const {
    const auto* camera = gameObject().getComponent<Camera>();
    if (camera == nullptr || !camera->rotateWithObject) {
        return {0.0f, framing};
    }
    // Up the screen is the camera object's heading, clockwise from +z.
    const float heading = gameObject().rotation().yawDegrees() * kDegToRad;
    return {std::sin(heading) * framing, std::cos(heading) * framing};
}

// follow() derives every zoom from this starting value, so zooming out does not compound from
// frame to frame.
void FollowCamera::start() {
    if (const auto* camera = gameObject().getComponent<Camera>()) {
        baseZoom_ = camera->zoom;
    }
}

void FollowCamera::snap() {
    const GameObject* object = followed();
    if (object == nullptr) {
        return;
    }
    const Vec2 aim = aimPoint(*object);
    Vec3 p = gameObject().position();
    gameObject().setPosition({aim.x, p.y, aim.y});
    if (rotateWithTarget) {
        const Vec3 e = gameObject().eulerAngles();
        gameObject().setEulerAngles({e.x, object->rotation().yawDegrees(), e.z});
    }
    velocity_ = {};
    yawVelocity_ = 0.0f;
    placed_ = true;
    shakeOffset_ = {};  // the position just written carries none
}

void FollowCamera::update() {
    takeOutShake();
    follow();
    putInShake(engine().deltaTime());
}

void FollowCamera::follow() {
    const GameObject* object = followed();
    if (object == nullptr) {
        return;
    }
    // placed_ stays false until there is something to follow, so a car that appears late still
    // gets its snap.
    if (!placed_ && snapOnStart) {
        snap();
    }
    placed_ = true;
    const float dt = engine().deltaTime();
    const Vec2 aim = aimPoint(*object);
    const Vec3 p = gameObject().position();
    const float x = smoothDamp(p.x, aim.x, velocity_.x, smoothTime, dt);
    const float z = smoothDamp(p.z, aim.y, velocity_.y, smoothTime, dt);
    gameObject().setPosition({x, p.y, z});

    auto* camera = gameObject().getComponent<Camera>();
    if (rotateWithTarget) {
        const float yaw = gameObject().rotation().yawDegrees();
        // With yaw 350 and a wanted 10, the difference of 340 wraps to -20 and shrinks towards 0,
        // so the camera turns through 360 and not back through 180. yawVelocity_ is therefore
        // relative to the target's heading.
        const float wantedYaw = object->rotation().yawDegrees();
        // Chase the nearest way round, as an offset towards zero.
        const float offset =
            smoothDamp(wrapped(yaw - wantedYaw), 0.0f, yawVelocity_, rotationSmoothTime, dt);
        const Vec3 e = gameObject().eulerAngles();
        gameObject().setEulerAngles({e.x, wantedYaw + offset, e.z});
    }
    if (camera != nullptr) {
        if (rotateWithTarget) {
            camera->rotateWithObject = true;
        }
        const Vec3 v = velocityOf(*object);
        const float speed = std::sqrt(v.x * v.x + v.z * v.z) * kKmhPerMs;
        const float fraction =
            zoomOutSpeed > 0.0f ? std::clamp(speed / zoomOutSpeed, 0.0f, 1.0f) : 0.0f;
        // With zoomOut 0.5 and zoomOutSpeed 100, 50 km/h gives a fraction of 0.5 and a zoom of
        // baseZoom_ / 1.25. The max keeps the divisor at 1 or more.
        const float wanted = baseZoom_ / (1.0f + std::max(zoomOut, 0.0f) * fraction);
        camera->zoom = smoothDamp(camera->zoom, wanted, zoomVelocity_, kZoomSmoothTime, dt);
    }
}

// A jolt weaker than what is left of the current one is dropped; otherwise it replaces strength
// and duration and starts afresh, so jolts do not add up.
void FollowCamera::shake(float metres, float seconds) {
    if (!(metres > 0.0f) || !(seconds > 0.0f) || metres < shakeAmplitude()) {
        return;
    }
    shakeMetres_ = metres;
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

// Fades with the square of the time left: halfway through, a 0.2 m shake reaches 0.05 m.
float FollowCamera::shakeAmplitude() const {
    if (!(shakeLeft_ > 0.0f) || !(shakeSeconds_ > 0.0f)) {
        return 0.0f;
    }
    const float left = shakeLeft_ / shakeSeconds_;
    return shakeMetres_ * left * left;
}

void FollowCamera::takeOutShake() {
    if (shakeOffset_.x == 0.0f && shakeOffset_.y == 0.0f) {
        return;
    }
    const Vec3 p = gameObject().position();
    gameObject().setPosition({p.x - shakeOffset_.x, p.y, p.z - shakeOffset_.y});
    shakeOffset_ = {};
}

// Counts the time down before reading the amplitude, so the frame that uses up the shake adds
// nothing. The early returns leave shakeOffset_ at the zero takeOutShake() gave it.
void FollowCamera::putInShake(float dt) {
    if (!(shakeLeft_ > 0.0f)) {
        return;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - std::max(dt, 0.0f));
    const float reach = shakeAmplitude();
    if (!(reach > 0.0f)) {
        return;
    }
    // Two unrelated frequencies: a jolt that wanders instead of swinging on one line, and the
    // same every time (no random numbers, so replays stay as they were).
    const float t = shakeSeconds_ - shakeLeft_;
    constexpr float kTwoPi = 6.2831853f;
    shakeOffset_ = {reach * std::sin(kTwoPi * 23.0f * t + 1.1f),
                    reach * std::sin(kTwoPi * 17.0f * t + 0.4f)};
    const Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + shakeOffset_.x, p.y, p.z + shakeOffset_.y});
}

}  // namespace platform
