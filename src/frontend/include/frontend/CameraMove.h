#pragma once
// The garage camera's glide: one second from where the camera stands to a target's
// position, on game time. A new request does not stop a glide in progress; both run to
// their ends, so the camera comes to rest at the latest request's target.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace platform {
class GameObject;
}

class CameraMove : public platform::Behaviour {
  public:
    void MoveCameraToNextPosition(platform::GameObject* tra);
    platform::Task LerpFromTo(platform::Vec3 pos1, platform::Vec3 pos2, float duration);
};
