#pragma once
// The advertising mediation and consent service.
//
// Networks are named by the service's identifiers: "Audience Network", "EngineAds",
// "AdMob". Every request of the game uses the placement "default". Notices are delivered
// on the main thread to the handlers subscribed at that moment.

#include <functional>
#include <string>

namespace platform {

enum class AdNotice { InterstitialCompleted, RewardedCompleted, RewardedSkipped };

const char* adNoticeName(AdNotice notice);  // "interstitialCompleted", ...
bool parseAdNotice(const std::string& name, AdNotice& out);

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Smart, Standard };

namespace ad_networks {
inline constexpr const char* kAudienceNetwork = "Audience Network";
inline constexpr const char* kEngineAds = "EngineAds";
inline constexpr const char* kAdMob = "AdMob";
inline constexpr const char* kDefaultPlacement = "default";
}  // namespace ad_networks

using AdNoticeHandler =
    std::function<void(const std::string& network, const std::string& placement)>;

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void showBanner(const std::string& network, const std::string& placement,
                            BannerPosition position, BannerSize size) = 0;
    virtual void hideBanner(const std::string& network, const std::string& placement) = 0;

    virtual bool isInterstitialReady(const std::string& network, const std::string& placement) = 0;
    virtual void showInterstitial(const std::string& network, const std::string& placement) = 0;
    virtual void showInterstitialDefault() = 0;

    virtual bool isRewardedReady(const std::string& network, const std::string& placement) = 0;
    virtual void showRewarded(const std::string& network, const std::string& placement) = 0;
    virtual void showRewardedDefault() = 0;

    /// Subscribes a handler under an owner key; one handler per owner and notice.
    virtual void subscribe(AdNotice notice, const void* owner, AdNoticeHandler handler) = 0;
    virtual void unsubscribe(AdNotice notice, const void* owner) = 0;

    virtual void grantConsent() = 0;
    /// Whether the networks may use data from this device to choose ads: false asks them for
    /// non-personalised ads from the next request on, whatever consent was granted before.
    virtual void setPersonalisedAds(bool personalised) = 0;
    virtual bool isInitialized() = 0;
    virtual void initialize() = 0;
};

}  // namespace platform
