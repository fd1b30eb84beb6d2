/*
 * Picks a random entry of a list on waking and puts it on a renderer or into a material. An empty
 * list returns before the engine's generator is used, so it leaves the random sequence untouched.
 */
#include "props/LookPickers.h"

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"

void RandomTexture::awake() {
    if (All_Material.empty()) {
        return;
    }
    const int pick = engine().random().range(0, static_cast<int>(All_Material.size()));
    // The number is already drawn here, so an object without a renderer still advances the
    // generator.
    if (auto* renderer = gameObject().getComponent<platform::Renderer>()) {
        renderer->material = All_Material[static_cast<std::size_t>(pick)];
    }
}

void SwapTexture::awake() {
    if (texture.empty()) {
        return;
    }
    ChangeTruckTexture(engine().random().range(0, static_cast<int>(texture.size())));
}

void SwapTexture::ChangeTruckTexture(int textureIndex) {
    if (material == nullptr || textureIndex < 0 ||
        textureIndex >= static_cast<int>(texture.size())) {
        return;
    }
    material->mainTexture = texture[static_cast<std::size_t>(textureIndex)];
}
