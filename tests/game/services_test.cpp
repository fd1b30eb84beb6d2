// The audio and advertising facades, as the rest of the game calls them.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "data/GameKeys.h"
#include "platform/core/CallLog.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/core/Prefs.h"

namespace {

using nlohmann::json;
using testing_support::GameFixture;

class Services : public GameFixture {
protected:
    // The recorded calls of one service, as "call" names in order.
    std::vector<std::string> callsOf(const std::string& service) {
        std::vector<std::string> out;
        for (const auto& e : calls().entries()) {
            if (e["service"] == service) {
                out.push_back(e["call"].get<std::string>());
            }
        }
        return out;
    }
};

TEST_F(Services, AudioFirstFrameAppliesSavedVolumesThenStartsSilently) {
    struct Case {
        bool soundOff;
        double master;
    };
    for (const Case c : {Case{false, 1.0}, Case{true, 0.0}}) {
        if (c.soundOff) {
            runtime().prefs().setFloat(GameKeys::GlobalVolume, 0.0f);
        }
        calls().clear();
        auto& services = addServices(c.soundOff ? "Off" : "On");
        frames(1);
        const auto volumes = calls().matching("sound", "setVolumes");
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_EQ(volumes[0]["master"], c.master);
        EXPECT_EQ(volumes[0]["music"], 0.2);
        EXPECT_EQ(volumes[0]["sounds"], 1.0);
        EXPECT_EQ(volumes[0]["ui"], 1.0);
        EXPECT_EQ(calls().matching("engine", "masterVolume")[0]["value"], c.master);
        const auto ui = calls().matching("sound", "playUI");
        ASSERT_EQ(ui.size(), 1u);
        EXPECT_EQ(ui[0]["clip"], "Click");
        EXPECT_EQ(ui[0]["volume"], 0.0);
        const auto music = calls().matching("sound", "playMusic");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0], (json{{"service", "sound"}, {"call", "playMusic"}, {"clip", "Music"},
                                  {"volume", 0.0}, {"loop", true}, {"persist", true}, {"fadeIn", 1.0},
                                  {"fadeOut", 1.0}, {"fadeOutCurrent", 1.0}}));
        engine().destroyImmediate(services);
    }
}

TEST_F(Services, ClicksCutTheClickBeforeAndMusicControlsSetTheServiceVolume) {
    addServices();
    frames(1);
    calls().clear();
    AudioController::instance->PlayUIButtonSound();
    AudioController::instance->PlayUIButtonSound();
    EXPECT_EQ(callsOf("sound"), (std::vector<std::string>{"stopAllUI", "playUI", "stopAllUI", "playUI"}));
    EXPECT_TRUE(calls().matching("sound", "playUI")[0]["volume"].is_null()) << "the service's default volume";

    calls().clear();
    AudioController::instance->PauseAllMusic();
    AudioController::instance->ResumeAllMusic();
    const auto set = calls().matching("sound", "setMusicVolume");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0]["value"], 0.0);
    EXPECT_EQ(set[1]["value"], 1.0) << "full volume, five times the saved 0.2";

    calls().clear();
    AudioController::instance->PlayBackgroundMusic();
    EXPECT_EQ(callsOf("sound"), (std::vector<std::string>{"stopAllMusic", "playMusic"}));
    EXPECT_EQ(calls().matching("sound", "playMusic")[0]["volume"], 1.0);
}

TEST_F(Services, SecondFacadesRemoveThemselves) {
    auto& first = addServices("First");
    auto& second = addServices("Second");
    EXPECT_EQ(AudioController::instance, first.getComponent<AudioController>());
    EXPECT_EQ(AdvertisementManager::instance, first.getComponent<AdvertisementManager>());
    EXPECT_TRUE(second.destroyed()) << "the audio duplicate takes its object with it at once";
    EXPECT_TRUE(first.persistent());
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::RewardedCompleted), 1u);

    auto& adsOnly = engine().createObject("AdsOnly");
    auto& duplicate = adsOnly.addComponent<AdvertisementManager>();
    EXPECT_TRUE(duplicate.destroyed()) << "the ad duplicate removes the behaviour, not the object";
    frames(1);
    EXPECT_FALSE(adsOnly.destroyed());
    EXPECT_EQ(adsOnly.getComponent<AdvertisementManager>(), nullptr);
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::RewardedCompleted), 1u);
}

TEST_F(Services, AdsPickTheFirstReadyNetworkInOrder) {
    addServices();
    struct Case {
        bool audience, engineAds, adMob;
        const char* shownOn;  // null: the default-network request
    };
    const Case cases[] = {
        {true, true, true, "Audience Network"}, {false, true, true, "EngineAds"},
        {true, false, false, "Audience Network"}, {false, false, true, "AdMob"},
        {false, false, false, nullptr},
    };
    for (bool rewarded : {false, true}) {
        for (const auto& c : cases) {
            auto& ads = runtime().ads();
            const auto set = [&](const char* n, bool ready) {
                rewarded ? ads.setRewardedReady(n, ready) : ads.setInterstitialReady(n, ready);
            };
            set("Audience Network", c.audience);
            set("EngineAds", c.engineAds);
            set("AdMob", c.adMob);
            calls().clear();
            if (rewarded) {
                AdvertisementManager::instance->ShowRewardedVideo(AdvertisementManager::RewardType::FreeCash);
            } else {
                AdvertisementManager::instance->ShowInterstitial();
            }
            const std::string show = rewarded ? "showRewarded" : "showInterstitial";
            const auto shown = calls().matching("ads", show);
            if (c.shownOn == nullptr) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(calls().count("ads", show + "Default"), 1u);
                EXPECT_EQ(calls().count("ads", rewarded ? "isRewardedReady" : "isInterstitialReady"), 3u);
            } else {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]["network"], c.shownOn);
                EXPECT_EQ(shown[0]["placement"], "default");
                EXPECT_EQ(calls().count("ads", show + "Default"), 0u);
            }
        }
    }
}

TEST_F(Services, BannerRequestsUseEngineAdsAtTheTop) {
    addServices();
    AdvertisementManager::instance->ShowBanner();
    AdvertisementManager::instance->HideBanner();
    EXPECT_EQ(calls().matching("ads", "showBanner")[0],
              (json{{"service", "ads"}, {"call", "showBanner"}, {"network", "EngineAds"},
                    {"placement", "default"}, {"position", "top"}, {"size", "smart"}}));
    EXPECT_EQ(calls().matching("ads", "hideBanner")[0]["network"], "EngineAds");
}

TEST_F(Services, NoticesLogTheirLinesAndACompletedFreeCashVideoPaysOnce) {
    addServices();
    runtime().prefs().setInt(GameKeys::GameCash, 1000);
    auto& ads = runtime().ads();
    auto* manager = AdvertisementManager::instance;

    manager->ShowRewardedVideo(AdvertisementManager::RewardType::FreeCash);
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    EXPECT_EQ(runtime().prefs().getInt(GameKeys::GameCash, 0), 1250) << "one video, one payment";

    manager->ShowRewardedVideo(AdvertisementManager::RewardType::FreeCash);
    ads.fire(platform::AdNotice::RewardedSkipped, "AdMob");
    ads.fire(platform::AdNotice::InterstitialCompleted, "AdMob");
    manager->ShowRewardedVideo(AdvertisementManager::RewardType::DoubleReward);
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    EXPECT_EQ(runtime().prefs().getInt(GameKeys::GameCash, 0), 1250) << "skips and other types pay nothing";

    std::vector<std::string> lines;
    for (const auto& e : calls().matching("log", "line")) {
        lines.push_back(e["text"]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Rewarded ad has completed. The user should be rewarded now.",
                         "Rewarded ad has completed. The user should be rewarded now.",
                         "Rewarded ad was skipped. The user should NOT be rewarded.",
                         "Interstitial ad has been closed.",
                         "Rewarded ad has completed. The user should be rewarded now.",
                     }));
}

TEST_F(Services, DisabledAdFacadeHearsNoNotices) {
    addServices();
    auto* manager = AdvertisementManager::instance;
    manager->setEnabled(false);
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::InterstitialCompleted), 0u);
    runtime().ads().fire(platform::AdNotice::InterstitialCompleted, "AdMob");
    EXPECT_EQ(calls().count("log", "line"), 0u);
    manager->setEnabled(true);
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::InterstitialCompleted), 1u);
}

}  // namespace
