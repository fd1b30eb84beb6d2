#pragma once
// The desktop's ad service: it plays the part of the mediation SDK with clearly marked
// test ads, so the game's whole ad flow can be seen and played through on a desktop, where
// no ad network is reachable. docs/settings.md describes how each ad behaves.
//
// An open overlay takes every press and key (the runtime routes input to it first and
// draws it on top). Time is real time from the clock given at construction, so tests need
// not wait. Notices are delivered on the main thread, from closeOverlay(), skipRewarded()
// or update(), to the handlers subscribed at that moment.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AdService.h"
#include "platform/core/AppSettings.h"

namespace platform {

class Prefs;

class SimulatedAdService : public AdService {
  public:
    /// Real time in seconds from any fixed origin.
    using Clock = std::function<double()>;

    /// The preferences key the consent grant is saved under (an int, 1 when granted).
    static constexpr const char* kConsentKey = "AdService.ConsentGranted";
    /// Seconds before an interstitial's close control is enabled.
    static constexpr double kCloseDelay = 2.0;
    /// Length of a rewarded video's countdown, seconds.
    static constexpr double kRewardedLength = 5.0;

    /// A clock over std::chrono::steady_clock.
    static Clock steadyClock();

    SimulatedAdService(Prefs& prefs, AdSettings settings, Clock clock = steadyClock());

    // --- AdService --------------------------------------------------------------------
    void showBanner(const std::string& network, const std::string& placement,
                    BannerPosition position, BannerSize size) override;
    void hideBanner(const std::string& network, const std::string& placement) override;
    bool isInterstitialReady(const std::string& network, const std::string& placement) override;
    void showInterstitial(const std::string& network, const std::string& placement) override;
    void showInterstitialDefault() override;
    bool isRewardedReady(const std::string& network, const std::string& placement) override;
    void showRewarded(const std::string& network, const std::string& placement) override;
    void showRewardedDefault() override;
    void subscribe(AdNotice notice, const void* owner, AdNoticeHandler handler) override;
    void unsubscribe(AdNotice notice, const void* owner) override;
    void grantConsent() override;
    void setPersonalisedAds(bool personalised) override { personalisedRequested_ = personalised; }
    bool isInitialized() override { return initialized_; }
    void initialize() override;

    bool consentGranted() const;
    /// Whether the test ads stand for personalised ones: consent granted and personalised
    /// ads asked for on this run. Until the game asks, ads are non-personalised.
    bool personalised() const { return personalisedRequested_ && consentGranted(); }

    // --- What the desktop draws and routes input to -------------------------------------
    struct Banner {
        std::string network;
        std::string placement;
        BannerPosition position = BannerPosition::Bottom;
        BannerSize size = BannerSize::Smart;
    };
    const std::vector<Banner>& banners() const { return banners_; }

    enum class OverlayKind { Interstitial, Rewarded };
    struct Overlay {
        OverlayKind kind = OverlayKind::Interstitial;
        std::string network;
        std::string placement;
        double openedAt = 0.0;
    };
    /// The open overlay, or null.
    const Overlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    /// Interstitial: whether its close control can be pressed yet.
    bool closeEnabled() const;
    /// Rewarded: whole seconds left on the countdown, rounded up (0 when none is open).
    int rewardedSecondsLeft() const;
    /// Seconds since the overlay opened (0 when none is open), for the countdown ring.
    double overlayAge() const;

    /// The player closes the interstitial: delivers interstitialCompleted. Refused (false)
    /// before the close control is enabled or when no interstitial is open.
    bool closeOverlay();
    /// The player skips the rewarded video: delivers rewardedSkipped. False when none is
    /// open.
    bool skipRewarded();
    /// Ends a rewarded video whose countdown has run out, delivering rewardedCompleted.
    /// The runtime calls it once per frame.
    void update();

  private:
    struct Subscription {
        AdNotice notice;
        const void* owner;
        AdNoticeHandler handler;
    };
    bool ready(const std::string& network, bool interstitial) const;
    bool canOpen(const std::string& what, const std::string& network, bool interstitial);
    void deliver(AdNotice notice, const std::string& network, const std::string& placement);

    Prefs& prefs_;
    AdSettings settings_;
    Clock clock_;
    bool initialized_ = false;
    bool personalisedRequested_ = false;
    std::vector<Banner> banners_;
    std::optional<Overlay> overlay_;
    std::optional<double> lastInterstitialAt_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace platform
