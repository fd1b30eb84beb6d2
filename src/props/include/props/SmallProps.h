#pragma once
// indicator gives its sprite a colour every frame; ContactOffsetSetter sets the contact
// offset of the collider on its object on the first frame (nothing without a collider).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Collider;
class TypeRegistry;
}  // namespace platform

class indicator : public platform::Behaviour {
  public:
    platform::Color a{1, 1, 1, 1};
    void update() override;
};

class ContactOffsetSetter : public platform::Behaviour {
  public:
    float contactOffset = 0.01f;
    void start() override;

  private:
    friend void registerPropTypes(platform::TypeRegistry& registry);

    platform::Collider* col = nullptr;  // found on the first frame
};
