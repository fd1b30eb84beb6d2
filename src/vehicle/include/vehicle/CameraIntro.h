#pragma once
// The opening shot of a level: a behaviour on the camera object, beside its FollowCamera.
//
// On its first frame it takes over the camera from the FollowCamera (disabling it) and
// holds the view on `from` (the goal) for holdSeconds, then travels to where the follow
// camera aims at the car over travelSeconds, eased at both ends, and hands the camera
// back. Game time drives it, so it waits on the goal while the game is paused (behind the
// start screen). Any input of the driver skips it at once: a pedal, the steering, the
// handbrake, a gear change or the engine control. It moves only the camera: the car is
// the driver's from the first frame.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class FollowCamera;
class GameObject;
class VehicleController;

class CameraIntro : public Behaviour {
  public:
    /// What the shot opens on; null (or inactive) skips the intro.
    GameObject* from = nullptr;
    float holdSeconds = 0.6f;    ///< s of game time on `from`
    float travelSeconds = 1.4f;  ///< s of game time from `from` to the car
    /// Read-only: the intro has the camera.
    bool running = false;
    /// Read-only: game time spent in the intro so far, s.
    float elapsed = 0.0f;

    /// Ends the intro now: the follow camera takes over, on the car.
    void Skip();

    void start() override;
    void update() override;

  private:
    bool driverActed(const VehicleController& car) const;
    void finish();

    FollowCamera* follow_ = nullptr;
    bool watching_ = false;  // the car's controls at the start are known
    int gear_ = 0;
    int engine_ = 0;
};

}  // namespace platform
