// VehicleController: the pedals, the steering and the driving model, once per physics
// step (see ChassisModel.h for the body's side).
#include <algorithm>
#include <cmath>
#include <utility>

#include "BodyMass.h"
#include "ChassisModel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "vehicle/VehicleController.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kKmhPerMs = 3.6f;
// The drive fades out over this last part of the gear's top speed.
constexpr float kLimiterBand = 0.05f;
constexpr float kLimiterBandMin = 0.3f;  // m/s
// Below these, with no drive, the car is at rest.
constexpr float kRestSpeed = 0.05f;  // m/s
constexpr float kRestSpin = 0.05f;   // rad/s
// A frame after a long stall runs at most this many steps of the model.
constexpr long long kMostStepsPerFrame = 10;
// Braking split between the axles, front first.
constexpr float kFrontBrakeShare = 0.6f;
// How quickly the revs follow the engine's load, per second.
constexpr float kRevsRate = 3.0f;

float moveTowards(float value, float target, float maxDelta) {
    if (std::abs(target - value) <= maxDelta) {
        return target;
    }
    return value + std::copysign(maxDelta, target - value);
}

Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}

}  // namespace

float VehicleController::currentSteerLock() const {
    const float top = maxSpeed / kKmhPerMs;
    const float fraction =
        top > 0.0f ? std::clamp(std::abs(forwardSpeed()) / kKmhPerMs / top, 0.0f, 1.0f) : 0.0f;
    return steerLock + (steerLockAtSpeed - steerLock) * fraction;
}

float VehicleController::forwardSpeed() const {
    if (body_ == nullptr) {
        return 0.0f;
    }
    return Vec3::dot(body_->velocity(), gameObject().forward()) * kKmhPerMs;
}

void VehicleController::updatePedalAndSteering(float dt) {
    // The pedal rises gently (a parking car should not leap) and lifts at once.
    const float wanted = engineRunning() ? input_.throttle : 0.0f;
    pedal_ =
        wanted < pedal_ ? wanted : moveTowards(pedal_, wanted, std::max(0.0f, throttleRise) * dt);
    steerPosition_ = moveTowards(steerPosition_, input_.steer, std::max(0.0f, steerSpeed) * dt);
}

void VehicleController::syncMass() {
    if (body_ != nullptr && mass > 0.0f && body_->mass != mass) {
        body_->mass = mass;
    }
}

void VehicleController::drive(long long steps) {
    if (steps <= 0 || body_ == nullptr) {
        return;
    }
    const auto massData = vehicle::bodyMassOf(*body_);
    if (!massData) {
        return;
    }
    const GameObject& car = gameObject();
    const Vec2 forward = ground(car.forward());
    const float forwardLength = std::sqrt(vehicle::dot(forward, forward));
    if (!(forwardLength > 0.0f)) {
        return;
    }
    vehicle::ChassisBody body;
    body.mass = massData->mass;
    body.inertia = massData->inertia;
    body.velocity = ground(body_->velocity());
    body.spin = -body_->angularVelocity() * kDegToRad;
    body.forward = {forward.x / forwardLength, forward.y / forwardLength};
    const Vec2 origin = ground(car.position());
    const Vec2 toOrigin{origin.x - massData->center.x, origin.y - massData->center.y};
    const float halfBase = wheelBase * 0.5f;
    body.frontAxle = {toOrigin.x + body.forward.x * halfBase,
                      toOrigin.y + body.forward.y * halfBase};
    body.rearAxle = {toOrigin.x - body.forward.x * halfBase,
                     toOrigin.y - body.forward.y * halfBase};

    const Gear g = gear();
    const bool driving = engineRunning() && g != Gear::Neutral;
    const float direction = g == Gear::Reverse ? -1.0f : 1.0f;
    const float topSpeed = std::max(0.0f, maxSpeed / kKmhPerMs) *
                           (g == Gear::Reverse ? std::max(0.0f, reverseSpeedFraction) : 1.0f);
    const float radius = std::max(wheelRadius, 0.01f);
    const float axleWeight = body.mass * kGravity * 0.5f;
    const float throttle = driving ? pedal_ : 0.0f;

    vehicle::ChassisForces forces;
    forces.steer = steerAngle() * kDegToRad;
    forces.frontGrip = std::max(0.0f, frontGrip) * axleWeight;
    forces.rearGrip = std::max(0.0f, rearGrip) * axleWeight *
                      (input_.handbrake ? std::clamp(handbrakeGrip, 0.0f, 1.0f) : 1.0f);
    const float brakeForce = std::max(0.0f, brakeTorque) / radius * input_.brake;
    const float rolling = std::max(0.0f, rollingResistance) * axleWeight;
    forces.frontRolling = brakeForce * kFrontBrakeShare + rolling;
    forces.rearRolling = brakeForce * (1.0f - kFrontBrakeShare) + rolling +
                         (driving && throttle <= 0.0f ? std::max(0.0f, engineBraking) : 0.0f) +
                         (input_.handbrake ? std::max(0.0f, handbrakeTorque) / radius : 0.0f);
    forces.drag = std::max(0.0f, drag);

    const float fullDrive = std::max(0.0f, engineTorque) / radius * throttle;
    const float band = std::max(topSpeed * kLimiterBand, kLimiterBandMin);
    for (long long i = 0; i < std::min(steps, kMostStepsPerFrame); ++i) {
        // The limiter reads the speed in the gear's direction at every step.
        const float along = vehicle::dot(body.velocity, body.forward) * direction;
        const float headroom = std::clamp((topSpeed - along) / band, 0.0f, 1.0f);
        forces.drive = fullDrive * headroom * direction;
        vehicle::stepChassis(body, forces, Engine::kFixedStep);
    }

    if (fullDrive <= 0.0f && std::sqrt(vehicle::dot(body.velocity, body.velocity)) < kRestSpeed &&
        std::abs(body.spin) < kRestSpin) {
        body.velocity = {};
        body.spin = 0.0f;
    }
    body_->setVelocity({body.velocity.x, 0.0f, body.velocity.y});
    body_->setAngularVelocity(-body.spin * kRadToDeg);
}

void VehicleController::turnWheels() {
    const float angle = steerAngle();
    float left = 0.0f;
    float right = 0.0f;
    if (angle != 0.0f && wheelBase > 0.0f) {
        // Ackermann: the inner wheel turns more, both pointing round one centre.
        const float turnRadius = wheelBase / std::tan(std::abs(angle) * kDegToRad);
        const float inner =
            std::atan(wheelBase / std::max(turnRadius - trackWidth * 0.5f, 0.01f)) * kRadToDeg;
        const float outer = std::atan(wheelBase / (turnRadius + trackWidth * 0.5f)) * kRadToDeg;
        // Turning right, the right wheel is the inner one.
        left = angle > 0.0f ? outer : -inner;
        right = angle > 0.0f ? inner : -outer;
    }
    // Only a real change is written: a wheel's move reshapes its collider and wakes the car.
    for (auto [wheel, yaw] :
         {std::pair{wheels_.leftFront, left}, std::pair{wheels_.rightFront, right}}) {
        if (wheel == nullptr) {
            continue;
        }
        const Quat wanted = Quat::euler(0.0f, yaw, 0.0f);
        if (!(wheel->localRotation() == wanted)) {
            wheel->setLocalRotation(wanted);
        }
    }
}

void VehicleController::updateRevs(float dt) {
    float target = 0.0f;
    if (engineRunning()) {
        if (gear() == Gear::Neutral) {
            target = pedal_;
        } else {
            const float top =
                std::max(maxSpeed / kKmhPerMs, 0.1f) *
                (gear() == Gear::Reverse ? std::max(reverseSpeedFraction, 0.01f) : 1.0f);
            const float load = std::clamp(std::abs(forwardSpeed() / kKmhPerMs) / top, 0.0f, 1.0f);
            target = std::max(load, pedal_ * 0.35f);
        }
    }
    revs_ = moveTowards(revs_, target, kRevsRate * dt);
}

}  // namespace platform
