/*
 * Drives the engine's ad service for one chosen network at the default placement and writes what
 * happened to an optional status text. Requests go out through the public methods, while the later
 * outcomes come back through notices subscribed in onEnable and dropped in onDisable.
 */
#include "platform/desktop/AdTester.h"

#include "platform/core/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Ui.h"

namespace platform {

void AdTester::report(const std::string& line) {
    // Without a status text the message is dropped, so the component works unattached.
    if (status != nullptr) {
        status->text = line;
    }
}

void AdTester::Initialize() {
    engine().ads().initialize();
    report("Ads initialised");
}

void AdTester::GrantConsent() {
    engine().ads().grantConsent();
    report("Consent granted");
}

void AdTester::ShowBanner() {
    engine().ads().showBanner(network, ad_networks::kDefaultPlacement,
                              bannerTop ? BannerPosition::Top : BannerPosition::Bottom,
                              BannerSize::Smart);
}

void AdTester::HideBanner() {
    engine().ads().hideBanner(network, ad_networks::kDefaultPlacement);
}

void AdTester::ShowInterstitial() {
    AdService& ads = engine().ads();
    if (!ads.isInterstitialReady(network, ad_networks::kDefaultPlacement)) {
        report("No interstitial ready");
        return;
    }
    ads.showInterstitial(network, ad_networks::kDefaultPlacement);
}

void AdTester::ShowRewarded() {
    AdService& ads = engine().ads();
    if (!ads.isRewardedReady(network, ad_networks::kDefaultPlacement)) {
        report("No rewarded video ready");
        return;
    }
    ads.showRewarded(network, ad_networks::kDefaultPlacement);
}

void AdTester::start() {
    if (initializeOnStart) {
        // With both flags set, the service is initialised before the banner is requested.
        engine().ads().initialize();
    }
    if (bannerOnStart) {
        ShowBanner();
    }
}

void AdTester::onEnable() {
    AdService& ads = engine().ads();
    // The callbacks capture this, so they must not outlive the component; the same pointer is the
    // key onDisable uses to remove them.
    ads.subscribe(
        AdNotice::InterstitialCompleted, this,
        [this](const std::string&, const std::string&) { report("Interstitial closed"); });
    ads.subscribe(AdNotice::RewardedCompleted, this,
                  [this](const std::string&, const std::string&) { report("Reward earned"); });
    ads.subscribe(AdNotice::RewardedSkipped, this,
                  [this](const std::string&, const std::string&) { report("Video skipped"); });
}

void AdTester::onDisable() {
    AdService& ads = engine().ads();
    // Keep this list equal to the notices subscribed in onEnable; one left out would keep its
    // callback.
    for (AdNotice n : {AdNotice::InterstitialCompleted, AdNotice::RewardedCompleted,
                       AdNotice::RewardedSkipped}) {
        ads.unsubscribe(n, this);
    }
    HideBanner();
}

}  // namespace platform
