#pragma once
// The boot scene's controller: a splash for 3 seconds while the music starts, the
// data-privacy consent screen once per installation (its flag is saved the moment it
// shows, before the player answers), the ad service's initialisation, then, 3 seconds
// behind the loading screen, the menu. Accepting and declining lead on alike; the answer
// only decides whether the ads are personalised.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class GameObject;
class TypeRegistry;
}  // namespace platform

class Loading : public platform::Behaviour {
  public:
    platform::GameObject* Splash_Screen = nullptr;
    platform::GameObject* GDPR_Screen = nullptr;
    platform::GameObject* Loading_Screen = nullptr;

    /// The consent screen's accept control: grants consent, saves the answer (personalised
    /// ads), initialises the ad service if needed and goes on to the menu.
    void Accept();
    /// The consent screen's decline control: grants nothing, saves the answer
    /// (non-personalised ads), and goes on exactly as Accept does.
    void Decline();
    /// The consent screen's privacy control: opens the privacy-policy page.
    void Privacy();

    platform::Task GDPR_Permission_Screen();
    platform::Task LoadScene(std::string sceneName);
    platform::Task LoadAsynchronously(std::string sceneName);

    void awake() override;
    void start() override;

  private:
    friend void registerFrontendTypes(platform::TypeRegistry& registry);

    void answerConsent(bool accepted);

    std::string sceneToLoad = "Menu";
};
