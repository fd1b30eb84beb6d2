/*
 * Shows banners, interstitials and rewarded videos through the engine's ad service, and pays the
 * reward when the service reports completion. The first instance to wake takes the static pointer
 * and marks its object persistent. A reward travels through currentRewardType: ShowRewardedVideo()
 * stores what is owed, and the completion handler takes it, clears it and pays. The handlers are
 * subscribed from onEnable() to onDisable().
 */
#include "services/AdvertisementManager.h"

#include <array>
#include <limits>

#include "data/GameKeys.h"
#include "platform/core/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

AdvertisementManager* AdvertisementManager::instance = nullptr;

namespace {
using namespace platform::ad_networks;
// In order of preference: the first network with an ad ready is used.
constexpr std::array<const char*, 3> kPreference = {kAudienceNetwork, kEngineAds, kAdMob};
}  // namespace

void AdvertisementManager::awake() {
    if (instance != nullptr) {
        // This names the component, not its game object, and returns before the static pointer is
        // touched.
        engine().destroy(*this);
        return;
    }
    instance = this;
    gameObject().markPersistent();
}

void AdvertisementManager::onDestroy() {
    // The test keeps a duplicate's onDestroy() from clearing the pointer to the instance that
    // stayed.
    if (instance == this) {
        instance = nullptr;
    }
}

void AdvertisementManager::onEnable() {
    platform::AdService& ads = engine().ads();
    // `this` is the key that onDisable() unsubscribes with. The handlers capture it as well, so a
    // subscription must not outlive the object.
    ads.subscribe(platform::AdNotice::InterstitialCompleted, this,
                  [this](const std::string& n, const std::string& l) {
                      InterstitialAdCompletedHandler(n, l);
                  });
    ads.subscribe(
        platform::AdNotice::RewardedCompleted, this,
        [this](const std::string& n, const std::string& l) { RewardedAdCompletedHandler(n, l); });
    ads.subscribe(
        platform::AdNotice::RewardedSkipped, this,
        [this](const std::string& n, const std::string& l) { RewardedAdSkippedHandler(n, l); });
}

void AdvertisementManager::onDisable() {
    platform::AdService& ads = engine().ads();
    ads.unsubscribe(platform::AdNotice::InterstitialCompleted, this);
    ads.unsubscribe(platform::AdNotice::RewardedCompleted, this);
    ads.unsubscribe(platform::AdNotice::RewardedSkipped, this);
}

void AdvertisementManager::ShowBanner() {
    engine().ads().showBanner(kEngineAds, kDefaultPlacement, platform::BannerPosition::Top,
                              platform::BannerSize::Smart);
}

void AdvertisementManager::HideBanner() {
    engine().ads().hideBanner(kEngineAds, kDefaultPlacement);
}

void AdvertisementManager::ShowInterstitial() {
    platform::AdService& ads = engine().ads();
    for (const char* network : kPreference) {
        if (ads.isInterstitialReady(network, kDefaultPlacement)) {
            ads.showInterstitial(network, kDefaultPlacement);
            return;
        }
    }
    // Reached only when none of the preferred networks has an interstitial ready.
    ads.showInterstitialDefault();
}

void AdvertisementManager::ShowRewardedVideo(RewardType rType) {
    // Set before the ad is shown, so that a notice arriving during the call already finds the
    // reward owed. A new request replaces an unpaid one.
    currentRewardType = rType;
    platform::AdService& ads = engine().ads();
    for (const char* network : kPreference) {
        if (ads.isRewardedReady(network, kDefaultPlacement)) {
            ads.showRewarded(network, kDefaultPlacement);
            return;
        }
    }
    ads.showRewardedDefault();
}

void AdvertisementManager::ChoosePersonalisedAds(bool accepted) {
    // Saved first, because the next call reads the choice back from the preferences.
    engine().prefs().setInt(GameKeys::PersonalisedAds, accepted ? 1 : 0);
    ApplyPersonalisedAdsChoice();
}

void AdvertisementManager::ApplyPersonalisedAdsChoice() {
    // A choice never made reads as 0, which counts as declined.
    engine().ads().setPersonalisedAds(engine().prefs().getInt(GameKeys::PersonalisedAds, 0) != 0);
}

void AdvertisementManager::InterstitialAdCompletedHandler(const std::string&, const std::string&) {
    engine().debugLog("Interstitial ad has been closed.");
}

void AdvertisementManager::RewardedAdCompletedHandler(const std::string&, const std::string&) {
    engine().debugLog("Rewarded ad has completed. The user should be rewarded now.");
    const RewardType paid = currentRewardType;
    // One request pays once: a repeated notice finds nothing owed.
    currentRewardType = RewardType::NoReward;
    if (paid == RewardType::FreeCash) {
        platform::Prefs& prefs = engine().prefs();
        // The sum is made in long long and capped before it is stored: 2147483600 plus a reward of
        // 1000 is 2147484600, which is saved as 2147483647. Without a saved balance the sum starts
        // from 1000.
        const long long cash = static_cast<long long>(prefs.getInt(GameKeys::GameCash, 1000)) +
                               engine().settings().freeCashReward;
        prefs.setInt(GameKeys::GameCash,
                     static_cast<int>(std::min<long long>(cash, std::numeric_limits<int>::max())));
    }
}

void AdvertisementManager::RewardedAdSkippedHandler(const std::string&, const std::string&) {
    engine().debugLog("Rewarded ad was skipped. The user should NOT be rewarded.");
}
