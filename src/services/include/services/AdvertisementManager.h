#pragma once
// The advertising facade: banner, interstitial and rewarded video over three networks in
// a fixed order of preference, and the service's three completion notices. Persistent
// singleton: a later one removes itself (the behaviour, not its object).

#include <string>

#include "platform/core/Component.h"

class AdvertisementManager : public platform::Behaviour {
  public:
    enum class RewardType : int { NoReward = 0, FreeCash = 1, DoubleReward = 2 };

    static AdvertisementManager* instance;

    /// What the last rewarded-video request was for; a completed video pays it once.
    RewardType currentRewardType = RewardType::FreeCash;

    void ShowBanner();
    void HideBanner();
    /// Shows an interstitial on the first network that has one ready (Audience Network,
    /// then EngineAds, then AdMob), else asks the service's default network.
    void ShowInterstitial();
    void ShowRewardedVideo(RewardType rType);

    /// The player's answer on personalised ads: saved as PersonalisedAds and passed on to
    /// the service. Consent itself is granted by the control that accepts.
    void ChoosePersonalisedAds(bool accepted);
    /// Passes the saved answer on to the service, as every start must before ads are asked
    /// for; no answer yet asks for non-personalised ads.
    void ApplyPersonalisedAdsChoice();

    void InterstitialAdCompletedHandler(const std::string& network, const std::string& location);
    /// Pays what the video was requested for: FreeCash adds the settings' free-cash amount
    /// to the saved cash; the other types pay nothing.
    void RewardedAdCompletedHandler(const std::string& network, const std::string& location);
    void RewardedAdSkippedHandler(const std::string& network, const std::string& location);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};
