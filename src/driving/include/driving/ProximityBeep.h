#pragma once
// The parking sensor: a behaviour that beeps faster as the car nears an obstacle.
//
// Each frame it measures, on the ground, the gap between the car's own box collider and the
// nearest obstacle: any active solid collider that is not part of the car, and the trigger
// colliders of obstacles that cost life (cones). Within `range` metres, with aidsOn, the
// engine running, a drive gear selected and the car slower than maxSpeed km/h, it plays
// `beepClip` every `interval` seconds of game time: slowestInterval at the edge of the
// range, falling in a straight line to fastestInterval at touching distance.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class AudioClip;
class Collider;
class VehicleController;
class VehicleRegistry;
}  // namespace platform

/// A collider's outline on the ground: a convex polygon, or a circle when radius > 0.
struct GroundShape {
    std::vector<platform::Vec2> points;  ///< polygon corners, or the circle's centre
    float radius = 0.0f;
};

GroundShape groundShape(const platform::Collider& collider);

/// The gap between two ground shapes, 0 when they touch or overlap.
float gapBetween(const GroundShape& a, const GroundShape& b);

class ProximityBeep : public platform::Behaviour {
  public:
    platform::VehicleRegistry* _VehicleRegistry = nullptr;
    const platform::AudioClip* beepClip = nullptr;
    float volume = 0.7f;
    float range = 1.5f;             ///< m
    float maxSpeed = 10.0f;         ///< km/h
    float slowestInterval = 0.7f;   ///< s between beeps at the edge of the range
    float fastestInterval = 0.12f;  ///< s between beeps at touching distance
    /// Whether the player wants parking aids (the game sets it from its setting).
    bool aidsOn = true;
    /// Read-only: metres to the nearest obstacle, or -1 when none is within 10 m or the
    /// sensor is idle (aids off, engine off, neutral, or at speed).
    float nearest = -1.0f;
    /// Read-only: the sensor is beeping now.
    bool beeping = false;
    /// Read-only: s between beeps now (0 while silent).
    float interval = 0.0f;
    /// Read-only: beeps played so far.
    int beeps = 0;

    void update() override;

  private:
    float nearestObstacle(const platform::VehicleController& car) const;

    float sinceBeep_ = 0.0f;
};
