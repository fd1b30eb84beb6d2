/*
 * Stands in for sound, ads and the application without playing, showing or closing anything: calls
 * are written to a log, and just enough state is kept to answer later questions. Most service
 * calls record their arguments first and then update the members; the effect calls change state
 * without a log entry. For ads, the surrounding code plays the network's part: it sets readiness
 * per network and calls fire to deliver a notice to the subscribers. Showing an ad does not by
 * itself lead to a notice.
 */
#include "platform/core/RecordingServices.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {
// A missing clip is logged as JSON null, which keeps it distinct from a clip with an empty name.
json clipName(const AudioClip* clip) {
    return clip == nullptr ? json(nullptr) : json(clip->name());
}
json where(const std::string& network, const std::string& placement) {
    return {{"network", network}, {"placement", placement}};
}
}  // namespace

const char* adNoticeName(AdNotice notice) {
    switch (notice) {
        case AdNotice::InterstitialCompleted:
            return "interstitialCompleted";
        case AdNotice::RewardedCompleted:
            return "rewardedCompleted";
        case AdNotice::RewardedSkipped:
            return "rewardedSkipped";
    }
    // Reached only by a value outside the enumerators, for instance one made by a cast.
    return "interstitialCompleted";
}

// Tries each notice against adNoticeName, so the spellings live in one place. A new notice must be
// added to this list as well, or its name will not parse. On failure out is left untouched.
bool parseAdNotice(const std::string& name, AdNotice& out) {
    for (AdNotice n : {AdNotice::InterstitialCompleted, AdNotice::RewardedCompleted,
                       AdNotice::RewardedSkipped}) {
        if (name == adNoticeName(n)) {
            out = n;
            return true;
        }
    }
    return false;
}

// --- Sound ------------------------------------------------------------------------------------

void RecordingSoundService::setVolumes(float master, float music, float sounds, float ui) {
    log_.record("sound", "setVolumes",
                {{"master", jsonFloat(master)},
                 {"music", jsonFloat(music)},
                 {"sounds", jsonFloat(sounds)},
                 {"ui", jsonFloat(ui)}});
    volumes_ = {master, music, sounds, ui};
}

void RecordingSoundService::setMusicVolume(float value) {
    log_.record("sound", "setMusicVolume", {{"value", jsonFloat(value)}});
    volumes_.music = value;
}

int RecordingSoundService::playUI(const AudioClip* clip, std::optional<float> volume) {
    log_.record(
        "sound", "playUI",
        {{"clip", clipName(clip)}, {"volume", volume ? jsonFloat(*volume) : json(nullptr)}});
    // An absent volume is stored as absent, not as a number, so that uiLevel can put in the
    // default later. The id is not kept with the sound; entries stay until stopAllUI clears them.
    uiSounds_.push_back({clip, volume});
    return nextId_++;
}

void RecordingSoundService::stopAllUI() {
    log_.record("sound", "stopAllUI");
    uiSounds_.clear();
}

// effects_ and effectIds_ run in parallel: the same index means the same effect, so both must grow
// together. The id counter is shared with UI sounds and music, so an id is not an index; ids 3 and
// 5 may sit in slots 0 and 1.
int RecordingSoundService::playEffect(const AudioClip* clip, float volume, bool loop) {
    const int id = nextId_++;
    effects_.push_back({clip, volume, loop});
    effectIds_.push_back(id);
    return id;
}

void RecordingSoundService::setEffect(int id, float volume, float pitch) {
    const auto it = std::find(effectIds_.begin(), effectIds_.end(), id);
    // An unknown id is ignored. An effect that was stopped is still found and updated, since its
    // entry stays.
    if (it != effectIds_.end()) {
        Effect& e = effects_[static_cast<std::size_t>(it - effectIds_.begin())];
        e.volume = volume;
        e.pitch = pitch;
    }
}

void RecordingSoundService::stopEffect(int id) {
    const auto it = std::find(effectIds_.begin(), effectIds_.end(), id);
    if (it != effectIds_.end()) {
        // The entry is only marked as stopped. Erasing it would shift the later slots and break
        // the pairing with effectIds_.
        effects_[static_cast<std::size_t>(it - effectIds_.begin())].playing = false;
    }
}

int RecordingSoundService::playMusic(const AudioClip* clip, const MusicRequest& r) {
    log_.record("sound", "playMusic",
                {{"clip", clipName(clip)},
                 {"volume", jsonFloat(r.volume)},
                 {"loop", r.loop},
                 {"persist", r.persist},
                 {"fadeIn", jsonFloat(r.fadeIn)},
                 {"fadeOut", jsonFloat(r.fadeOut)},
                 {"fadeOutCurrent", jsonFloat(r.fadeOutCurrent)}});
    const int id = nextId_++;
    // There is one music slot, so a new request replaces the current one at once. The fade times
    // are logged and kept with the request, but no fade is played out here.
    music_ = Music{clip, r, id};
    return id;
}

void RecordingSoundService::stopAllMusic() {
    log_.record("sound", "stopAllMusic");
    music_.reset();
}

float RecordingSoundService::musicLevel() const {
    // Without music the level is 0. With master 0.5, music 0.8 and a request volume of 0.5 it is
    // 0.2.
    return music_ ? volumes_.master * volumes_.music * music_->request.volume : 0.0f;
}

float RecordingSoundService::uiLevel(const UiSound& sound) const {
    // The default replaces only an absent volume; an explicit 0 stays 0 and gives a silent sound.
    return volumes_.master * volumes_.ui * sound.volume.value_or(kDefaultUiVolume);
}

// --- Ads --------------------------------------------------------------------------------------

void RecordingAdService::showBanner(const std::string& network, const std::string& placement,
                                    BannerPosition position, BannerSize size) {
    json args = where(network, placement);
    args["position"] = position == BannerPosition::Top ? "top" : "bottom";
    args["size"] = size == BannerSize::Smart ? "smart" : "standard";
    log_.record("ads", "showBanner", args);
}

void RecordingAdService::hideBanner(const std::string& network, const std::string& placement) {
    log_.record("ads", "hideBanner", where(network, placement));
}

bool RecordingAdService::isInterstitialReady(const std::string& network,
                                             const std::string& placement) {
    log_.record("ads", "isInterstitialReady", where(network, placement));
    // Readiness is held per network, and the placement is only logged. A network that was never
    // set counts as not ready, and find avoids creating an entry for it just by asking.
    auto it = ready_.find(network);
    return it != ready_.end() && it->second.interstitial;
}

void RecordingAdService::showInterstitial(const std::string& network,
                                          const std::string& placement) {
    log_.record("ads", "showInterstitial", where(network, placement));
}

void RecordingAdService::showInterstitialDefault() {
    log_.record("ads", "showInterstitialDefault");
}

bool RecordingAdService::isRewardedReady(const std::string& network, const std::string& placement) {
    log_.record("ads", "isRewardedReady", where(network, placement));
    auto it = ready_.find(network);
    return it != ready_.end() && it->second.rewarded;
}

void RecordingAdService::showRewarded(const std::string& network, const std::string& placement) {
    log_.record("ads", "showRewarded", where(network, placement));
}

void RecordingAdService::showRewardedDefault() {
    log_.record("ads", "showRewardedDefault");
}

void RecordingAdService::subscribe(AdNotice notice, const void* owner, AdNoticeHandler handler) {
    log_.record("ads", "subscribe", {{"notice", adNoticeName(notice)}});
    // Dropping the earlier entry first leaves at most one handler for each pair of notice and
    // owner, so subscribing again replaces the handler instead of calling both. The quiet form
    // keeps an extra "unsubscribe" out of the log.
    unsubscribeQuietly(notice, owner);
    subscriptions_.push_back({notice, owner, std::move(handler)});
}

void RecordingAdService::unsubscribe(AdNotice notice, const void* owner) {
    log_.record("ads", "unsubscribe", {{"notice", adNoticeName(notice)}});
    unsubscribeQuietly(notice, owner);
}

// Removes matches without logging, for both public calls. The owner is compared by address alone
// and never dereferenced; no match changes nothing, and the remaining subscriptions keep their
// order.
void RecordingAdService::unsubscribeQuietly(AdNotice notice, const void* owner) {
    subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                        [&](const Subscription& s) {
                                            return s.notice == notice && s.owner == owner;
                                        }),
                         subscriptions_.end());
}

void RecordingAdService::grantConsent() {
    log_.record("ads", "grantConsent");
    consent_ = true;
}

void RecordingAdService::setPersonalisedAds(bool personalised) {
    log_.record("ads", "setPersonalisedAds", {{"personalised", personalised}});
    personalised_ = personalised;
}

bool RecordingAdService::isInitialized() {
    log_.record("ads", "isInitialized");
    return initialized_;
}

void RecordingAdService::initialize() {
    log_.record("ads", "initialize");
    initialized_ = true;
}

void RecordingAdService::setInterstitialReady(const std::string& network, bool ready) {
    // Creates the network's entry on first use and leaves its rewarded flag alone. Nothing is
    // logged, since this sets up the answer instead of being a service call.
    ready_[network].interstitial = ready;
}

void RecordingAdService::setRewardedReady(const std::string& network, bool ready) {
    ready_[network].rewarded = ready;
}

void RecordingAdService::fire(AdNotice notice, const std::string& network,
                              const std::string& placement) {
    // The handlers are copied out before any is called, so a handler may subscribe or unsubscribe
    // without disturbing the loop. One that is removed during the round is still called in it, and
    // one that is added waits for the next fire.
    std::vector<AdNoticeHandler> handlers;
    for (const auto& s : subscriptions_) {
        if (s.notice == notice) {
            handlers.push_back(s.handler);
        }
    }
    for (const auto& h : handlers) {
        h(network, placement);
    }
}

std::size_t RecordingAdService::subscriberCount(AdNotice notice) const {
    return static_cast<std::size_t>(
        std::count_if(subscriptions_.begin(), subscriptions_.end(),
                      [&](const Subscription& s) { return s.notice == notice; }));
}

// --- Application ----------------------------------------------------------------------------

void RecordingApplication::openURL(const std::string& url) {
    log_.record("app", "openURL", {{"url", url}});
}

void RecordingApplication::quit() {
    log_.record("app", "quit");
    // Only the flag changes; the process keeps running and control returns to the caller.
    quit_ = true;
}

void RecordingApplication::setMasterVolume(float value) {
    // Logged under "engine", not "app", as the display settings below are too, so a search of the
    // log by "app" misses both.
    log_.record("engine", "masterVolume", {{"value", jsonFloat(value)}});
    volume_ = value;
}

void RecordingApplication::applyDisplay(const DisplaySettings& settings) {
    log_.record("engine", "display",
                {{"fullscreen", settings.fullscreen},
                 {"vsync", settings.vsync},
                 {"windowWidth", settings.windowWidth},
                 {"windowHeight", settings.windowHeight},
                 {"uiScale", jsonFloat(settings.uiScale)}});
    display_ = settings;
}

}  // namespace platform
