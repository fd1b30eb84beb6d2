#pragma once
// The headless services: they play, show and open nothing, and record every request in a
// CallLog in the order it was made, so tests and the automation driver can assert on them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/CallLog.h"
#include "platform/core/SoundService.h"

namespace platform {

/// Besides the log, keeps what the requests so far leave playing, for tests that check what
/// a player would hear rather than the calls that got there. Nothing plays here: a sound
/// plays from its request until a stop, and a fade is known by its request, not in time.
class RecordingSoundService : public SoundService {
  public:
    /// The volume of a UI sound played with no volume of its own, as on the desktop.
    static constexpr float kDefaultUiVolume = 1.0f;

    /// The service's four volumes as last set (setMusicVolume sets `music`); 1 until set.
    struct Volumes {
        float master = 1.0f;
        float music = 1.0f;
        float sounds = 1.0f;
        float ui = 1.0f;
    };
    /// Music requested and not stopped or replaced since.
    struct Music {
        const AudioClip* clip = nullptr;
        MusicRequest request;  // the volume it fades in towards, over request.fadeIn
        int id = 0;            // what playMusic returned: a new id is a new start of the tune
    };
    /// A UI sound started since the last stopAllUI().
    struct UiSound {
        const AudioClip* clip = nullptr;
        std::optional<float> volume;  // none: the service's default
    };
    /// An effect started, kept in state only (not in the call log: effects change every
    /// frame and would drown it).
    struct Effect {
        const AudioClip* clip = nullptr;
        float volume = 0.0f;
        bool loop = false;
        float pitch = 1.0f;
        bool playing = true;  // false once stopped by id
    };

    explicit RecordingSoundService(CallLog& log) : log_(log) {}

    void setVolumes(float master, float music, float sounds, float ui) override;
    void setMusicVolume(float value) override;
    int playUI(const AudioClip* clip, std::optional<float> volume) override;
    void stopAllUI() override;
    int playMusic(const AudioClip* clip, const MusicRequest& request) override;
    void stopAllMusic() override;
    int playEffect(const AudioClip* clip, float volume, bool loop) override;
    void setEffect(int id, float volume, float pitch) override;
    void stopEffect(int id) override;

    const Volumes& volumes() const { return volumes_; }
    /// The music playing; empty before any request and after stopAllMusic().
    const std::optional<Music>& music() const { return music_; }
    /// The UI sounds playing, oldest first.
    const std::vector<UiSound>& uiSounds() const { return uiSounds_; }
    /// Every effect started, oldest first.
    const std::vector<Effect>& effects() const { return effects_; }
    /// The gain the music plays at once faded in: master x music x its request's volume,
    /// 0 with no music.
    float musicLevel() const;
    /// The gain a UI sound plays at: master x ui x its own volume (or the default).
    float uiLevel(const UiSound& sound) const;

  private:
    CallLog& log_;
    int nextId_ = 1;
    Volumes volumes_;
    std::optional<Music> music_;
    std::vector<UiSound> uiSounds_;
    std::vector<Effect> effects_;
    std::vector<int> effectIds_;  // effects_[i] was started under effectIds_[i]
};

/// Ad readiness per network is set by tests (or the automation driver's "ads" op), and
/// notices are fired by fire(); consent and initialisation are remembered.
class RecordingAdService : public AdService {
  public:
    explicit RecordingAdService(CallLog& log) : log_(log) {}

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
    void setPersonalisedAds(bool personalised) override;
    bool isInitialized() override;
    void initialize() override;

    void setInterstitialReady(const std::string& network, bool ready);
    void setRewardedReady(const std::string& network, bool ready);
    /// Delivers a notice to the handlers subscribed now, as the service would.
    void fire(AdNotice notice, const std::string& network,
              const std::string& placement = ad_networks::kDefaultPlacement);
    std::size_t subscriberCount(AdNotice notice) const;
    bool consentGranted() const { return consent_; }
    /// The last setPersonalisedAds request; empty before the first.
    std::optional<bool> personalisedAds() const { return personalised_; }

  private:
    void unsubscribeQuietly(AdNotice notice, const void* owner);
    struct Readiness {
        bool interstitial = false;
        bool rewarded = false;
    };
    struct Subscription {
        AdNotice notice;
        const void* owner;
        AdNoticeHandler handler;
    };
    CallLog& log_;
    std::map<std::string, Readiness> ready_;
    std::vector<Subscription> subscriptions_;
    bool consent_ = false;
    std::optional<bool> personalised_;
    bool initialized_ = false;
};

class RecordingApplication : public Application {
  public:
    RecordingApplication(CallLog& log, std::string identifier)
        : log_(log), identifier_(std::move(identifier)) {}

    void openURL(const std::string& url) override;
    void quit() override;
    bool quitRequested() const override { return quit_; }
    std::string identifier() const override { return identifier_; }
    void setMasterVolume(float value) override;
    float masterVolume() const override { return volume_; }
    void applyDisplay(const DisplaySettings& settings) override;
    const DisplaySettings& display() const override { return display_; }

  protected:
    void keepDisplay(const DisplaySettings& settings) override { display_ = settings; }

  private:
    CallLog& log_;
    std::string identifier_;
    bool quit_ = false;
    float volume_ = 1.0f;
    DisplaySettings display_;
};

}  // namespace platform
