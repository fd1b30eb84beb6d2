#pragma once
// Random looks, chosen once when the object is created: RandomTexture gives this object's
// renderer one of its materials; SwapTexture gives a shared material one of its textures,
// so every object drawn with it changes (the last one created decides). An empty list
// leaves the look as it is.

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

class RandomTexture : public platform::Behaviour {
  public:
    std::vector<const platform::Material*> All_Material;
    void awake() override;
};

class SwapTexture : public platform::Behaviour {
  public:
    platform::Material* material = nullptr;
    std::vector<const platform::Texture*> texture;

    void ChangeTruckTexture(int textureIndex);
    void awake() override;
};
