#pragma once
// A headless engine with the game's behaviours registered and the two clips the audio
// facade plays, for tests that build game objects in code.

#include "EngineFixture.h"
#include "app/GameRegistration.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"

namespace testing_support {

class GameFixture : public EngineFixture {
  protected:
    GameFixture() {
        registerGameBehaviours(engine().types());
        click_ = &engine().assets().add<platform::AudioClip>("Click");
        music_ = &engine().assets().add<platform::AudioClip>("Music");
    }

    /// The persistent services object as the scenes carry it.
    platform::GameObject& addServices(const std::string& name = "Services") {
        auto& o = engine().createObject(name);
        o.addComponent<AudioController>([this](AudioController& a) {
            a.uiButtonClickAudioClip = click_;
            a.backgroundMusicAudioClip = music_;
        });
        o.addComponent<AdvertisementManager>();
        return o;
    }

    const platform::AudioClip* click_ = nullptr;
    const platform::AudioClip* music_ = nullptr;
};

}  // namespace testing_support
