/*
 * Stands in for ad networks by keeping a list of banners and at most one full-screen overlay,
 * timed by the clock it is given. Interstitials and rewarded videos pass canOpen(), which refuses
 * them before initialize() or while another overlay is open. An interstitial ends through
 * closeOverlay(), a rewarded video through skipRewarded() or, once its time is up, update(). Each
 * of these clears the overlay first and then sends a notice to the subscribers.
 */
#include "platform/desktop/SimulatedAdService.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace platform {

SimulatedAdService::Clock SimulatedAdService::steadyClock() {
    // A steady clock does not jump when the system time is changed. Its origin is arbitrary, so
    // only differences between readings mean anything.
    return [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

SimulatedAdService::SimulatedAdService(Prefs& prefs, AdSettings settings, Clock clock)
    : prefs_(prefs), settings_(std::move(settings)), clock_(std::move(clock)) {}

void SimulatedAdService::showBanner(const std::string& network, const std::string& placement,
                                    BannerPosition position, BannerSize size) {
    if (!initialized_) {
        log::info("ads: banner of " + network + " not shown: the ad service is not initialised");
        return;
    }
    // Network and placement together identify a banner: showing it again moves or resizes the
    // existing entry instead of adding a second one.
    for (Banner& b : banners_) {
        if (b.network == network && b.placement == placement) {
            b.position = position;
            b.size = size;
            return;
        }
    }
    banners_.push_back({network, placement, position, size});
}

void SimulatedAdService::hideBanner(const std::string& network, const std::string& placement) {
    std::erase_if(banners_, [&](const Banner& b) {
        return b.network == network && b.placement == placement;
    });
}

bool SimulatedAdService::ready(const std::string& network, bool interstitial) const {
    if (!initialized_) {
        return false;
    }
    // A network absent from the settings has nothing ready.
    const auto it = settings_.networks.find(network);
    if (it == settings_.networks.end()) {
        return false;
    }
    return interstitial ? it->second.interstitial : it->second.rewarded;
}

// Readiness is set per network, so the placement makes no difference here or for rewarded videos.
bool SimulatedAdService::isInterstitialReady(const std::string& network, const std::string&) {
    return ready(network, true);
}

bool SimulatedAdService::isRewardedReady(const std::string& network, const std::string&) {
    return ready(network, false);
}

bool SimulatedAdService::canOpen(const std::string& what, const std::string& network,
                                 bool interstitial) {
    if (overlay_) {
        log::info("ads: " + what + " of " + network + " not shown: another ad is on screen");
        return false;
    }
    if (!ready(network, interstitial)) {
        log::info("ads: " + what + " of " + network + " not shown: " +
                  (initialized_ ? "none is ready" : "the ad service is not initialised"));
        return false;
    }
    return true;
}

void SimulatedAdService::showInterstitial(const std::string& network,
                                          const std::string& placement) {
    if (!canOpen("interstitial", network, true)) {
        return;
    }
    const double now = clock_();
    // The interval runs from opening to opening and is shared by all networks. With a minimum of
    // 30 s and one shown at 100, a request at 120 is refused and one at 130 passes. A refusal
    // leaves the stored time alone, and the first interstitial has nothing to wait for.
    if (lastInterstitialAt_ && now - *lastInterstitialAt_ < settings_.interstitialMinInterval) {
        log::info("ads: interstitial of " + network + " not shown: the previous one was " +
                  std::to_string(static_cast<int>(now - *lastInterstitialAt_)) +
                  " s ago, inside the minimum interval of " +
                  std::to_string(static_cast<int>(settings_.interstitialMinInterval)) + " s");
        return;
    }
    lastInterstitialAt_ = now;
    overlay_ = Overlay{OverlayKind::Interstitial, network, placement, now};
}

void SimulatedAdService::showInterstitialDefault() {
    showInterstitial(settings_.defaultNetwork, ad_networks::kDefaultPlacement);
}

void SimulatedAdService::showRewarded(const std::string& network, const std::string& placement) {
    if (!canOpen("rewarded video", network, false)) {
        return;
    }
    // Rewarded videos neither check the interstitial interval nor restart it.
    overlay_ = Overlay{OverlayKind::Rewarded, network, placement, clock_()};
}

void SimulatedAdService::showRewardedDefault() {
    showRewarded(settings_.defaultNetwork, ad_networks::kDefaultPlacement);
}

void SimulatedAdService::subscribe(AdNotice notice, const void* owner, AdNoticeHandler handler) {
    // Keeps one handler per notice and owner: subscribing again replaces the earlier handler and
    // moves it to the end of the calling order.
    unsubscribe(notice, owner);
    subscriptions_.push_back({notice, owner, std::move(handler)});
}

void SimulatedAdService::unsubscribe(AdNotice notice, const void* owner) {
    std::erase_if(subscriptions_,
                  [&](const Subscription& s) { return s.notice == notice && s.owner == owner; });
}

void SimulatedAdService::grantConsent() {
    prefs_.setInt(kConsentKey, 1);
}

bool SimulatedAdService::consentGranted() const {
    return prefs_.getInt(kConsentKey, 0) == 1;
}

void SimulatedAdService::initialize() {
    initialized_ = true;
}

double SimulatedAdService::overlayAge() const {
    // Clamped so that a supplied clock running backwards gives an age of zero, not a negative one.
    return overlay_ ? std::max(0.0, clock_() - overlay_->openedAt) : 0.0;
}

bool SimulatedAdService::closeEnabled() const {
    return overlay_ && overlay_->kind == OverlayKind::Interstitial && overlayAge() >= kCloseDelay;
}

int SimulatedAdService::rewardedSecondsLeft() const {
    if (!overlay_ || overlay_->kind != OverlayKind::Rewarded) {
        return 0;
    }
    // Rounded up, so the countdown still reads 1 with 0.2 s left and reaches 0 only when update()
    // may complete the video.
    return static_cast<int>(std::ceil(std::max(0.0, kRewardedLength - overlayAge())));
}

bool SimulatedAdService::closeOverlay() {
    if (!closeEnabled()) {
        return false;
    }
    // The copy keeps the names alive past the reset, and the reset comes before the notice so that
    // a handler can open the next ad at once; canOpen() would refuse it otherwise. The other two
    // endings follow the same order.
    const Overlay closed = *overlay_;
    overlay_.reset();
    deliver(AdNotice::InterstitialCompleted, closed.network, closed.placement);
    return true;
}

bool SimulatedAdService::skipRewarded() {
    if (!overlay_ || overlay_->kind != OverlayKind::Rewarded) {
        return false;
    }
    const Overlay closed = *overlay_;
    overlay_.reset();
    deliver(AdNotice::RewardedSkipped, closed.network, closed.placement);
    return true;
}

void SimulatedAdService::update() {
    // Only a rewarded video ends by itself, and only when this is called; an interstitial stays
    // until closeOverlay().
    if (overlay_ && overlay_->kind == OverlayKind::Rewarded && overlayAge() >= kRewardedLength) {
        const Overlay closed = *overlay_;
        overlay_.reset();
        deliver(AdNotice::RewardedCompleted, closed.network, closed.placement);
    }
}

void SimulatedAdService::deliver(AdNotice notice, const std::string& network,
                                 const std::string& placement) {
    // A snapshot: handlers may subscribe or unsubscribe while the notice is delivered.
    std::vector<AdNoticeHandler> handlers;
    // A handler removed during delivery is still called this once, and one added during it waits
    // for the next notice.
    for (const Subscription& s : subscriptions_) {
        if (s.notice == notice) {
            handlers.push_back(s.handler);
        }
    }
    for (const AdNoticeHandler& h : handlers) {
        h(network, placement);
    }
}

}  // namespace platform
