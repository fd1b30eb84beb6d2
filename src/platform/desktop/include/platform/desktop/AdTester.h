#pragma once
// A behaviour for test scenes (the showcase) that drives the ad service from buttons:
// its operations are bound to buttons like any game operation, and it writes what
// happened into a Text, so every ad flow can be tried by hand.
//
// Scene type "AdTester", registered by registerDesktopTypes():
//   fields      network (string, "EngineAds"), initializeOnStart (bool, true),
//               bannerOnStart (bool, false), bannerTop (bool, false), status (a Text)
//   operations  Initialize, GrantConsent, ShowBanner, HideBanner, ShowInterstitial,
//               ShowRewarded (none takes an argument)
// While enabled it listens for the three ad notices; disabling it hides its banner.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class Text;

class AdTester : public Behaviour {
  public:
    std::string network = "EngineAds";
    bool initializeOnStart = true;
    bool bannerOnStart = false;
    bool bannerTop = false;
    Text* status = nullptr;

    void Initialize();
    void GrantConsent();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewarded();

    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void report(const std::string& line);
};

}  // namespace platform
