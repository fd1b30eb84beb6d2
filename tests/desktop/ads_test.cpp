// The simulated ad service (notices, timings, the interval rule, consent), the settings it
// reads, and the desktop application's URL rule.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "OutputGainSound.h"
#include "platform/core/AppSettings.h"
#include "platform/core/CallLog.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/RecordingServices.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/SimulatedAdService.h"

namespace {

using platform::AdNotice;
using platform::SimulatedAdService;

// Drives SimulatedAdService on a clock that moves when a test adds to it, then checks the settings
// parser, the desktop application and the output gain for sound. The fixture builds one service on
// demand, from settings a test may change beforehand, and records its notices and the log lines.
// Showing an ad opens an overlay; closing or skipping it, or an update after a rewarded video's
// end, removes it and sends the notice. Time alone does nothing until the service is called, so
// tests move the clock first and then call update, close or skip.
constexpr const char* kNetwork = "EngineAds";
constexpr const char* kPlacement = "default";

// A service on a clock the test moves, with every notice and log line recorded.
class SimulatedAds : public ::testing::Test {
  protected:
    SimulatedAds()
        : sink_([this](platform::log::Level, std::string_view m) { lines.emplace_back(m); }) {
        // The first flag is for interstitials and the second for rewarded ads. One network has
        // both, AdMob just rewarded and Audience Network just interstitials, so a refusal can be
        // tested for either format.
        settings.networks[kNetwork] = {true, true};
        settings.networks["AdMob"] = {false, true};
        settings.networks["Audience Network"] = {true, false};
        settings.interstitialMinInterval = 60.0;
    }

    SimulatedAdService& service() {
        // Built on the first call, so a test has to change settings before it. Subscribing here,
        // once, also keeps a repeated call from recording a notice twice.
        if (!service_) {
            service_ =
                std::make_unique<SimulatedAdService>(prefs, settings, [this] { return now; });
            for (AdNotice n : {AdNotice::InterstitialCompleted, AdNotice::RewardedCompleted,
                               AdNotice::RewardedSkipped}) {
                service_->subscribe(
                    n, this, [this, n](const std::string& network, const std::string& placement) {
                        notices.push_back(std::string(platform::adNoticeName(n)) + " " + network +
                                          " " + placement);
                    });
            }
        }
        return *service_;
    }
    // The service treats no network as ready until it is initialised, so tests that show ads start
    // here, and those about the state before that call service().
    SimulatedAdService& ready() {
        service().initialize();
        return service();
    }

    double now = 500.0;
    platform::MemoryPrefs prefs;
    platform::AdSettings settings;
    std::vector<std::string> notices;
    std::vector<std::string> lines;

  private:
    // Declared after lines, so the sink is removed before the vector it appends to is destroyed.
    // service_ comes last and goes first, while the preferences and notices it was given still
    // exist.
    platform::log::ScopedSink sink_;
    std::unique_ptr<SimulatedAdService> service_;
};

TEST_F(SimulatedAds, InterstitialCompletesWhenClosedAfterTheDelay) {
    SimulatedAdService& ads = ready();
    ads.showInterstitial(kNetwork, kPlacement);
    ASSERT_NE(ads.overlay(), nullptr);
    EXPECT_EQ(ads.overlay()->kind, SimulatedAdService::OverlayKind::Interstitial);

    // Stops 0.1 s short of the delay, where a close must be refused, leave the overlay open and
    // send no notice.
    now += SimulatedAdService::kCloseDelay - 0.1;
    EXPECT_FALSE(ads.closeEnabled());
    EXPECT_FALSE(ads.closeOverlay()) << "closed before the close control was enabled";
    EXPECT_TRUE(notices.empty());

    now += 0.1;
    // Unlike a rewarded video, an interstitial is not ended by update, however much time has
    // passed.
    ads.update();
    EXPECT_TRUE(notices.empty()) << "an interstitial waits for the player";
    EXPECT_TRUE(ads.closeOverlay());
    EXPECT_EQ(ads.overlay(), nullptr);
    EXPECT_EQ(notices, (std::vector<std::string>{"interstitialCompleted EngineAds default"}));
}

TEST_F(SimulatedAds, RewardedVideoCompletesAfterItsCountdownOrIsSkipped) {
    SimulatedAdService& ads = ready();
    ads.showRewarded(kNetwork, kPlacement);
    EXPECT_EQ(ads.rewardedSecondsLeft(), 5);
    now += 4.2;
    ads.update();
    // 0.8 s of the 5 are left, and the countdown rounds up, so it shows 1 until the video is
    // really over.
    EXPECT_EQ(ads.rewardedSecondsLeft(), 1);
    EXPECT_TRUE(notices.empty());
    now += 0.8;
    // 4.2 + 0.8 reaches the full 5 s, and this update is what closes the overlay and sends the
    // notice.
    ads.update();
    EXPECT_EQ(ads.overlay(), nullptr);
    EXPECT_EQ(notices, (std::vector<std::string>{"rewardedCompleted EngineAds default"}));

    notices.clear();
    ads.showRewarded("AdMob", kPlacement);
    now += 1.0;
    EXPECT_TRUE(ads.skipRewarded());
    // Moves well past the video's end to show that a skipped one does not also send a completed
    // notice.
    now += 10.0;
    ads.update();
    EXPECT_EQ(notices, (std::vector<std::string>{"rewardedSkipped AdMob default"}));
    EXPECT_FALSE(ads.skipRewarded()) << "nothing is left to skip";
}

TEST_F(SimulatedAds, SecondInterstitialInsideTheIntervalShowsNothing) {
    SimulatedAdService& ads = ready();
    ads.showInterstitial(kNetwork, kPlacement);
    now += 5.0;
    ASSERT_TRUE(ads.closeOverlay());

    // 5 + 50 = 55 s, inside the 60 s the fixture sets, so the request opens nothing and logs one
    // line.
    now += 50.0;  // 55 s after the first was shown
    lines.clear();
    ads.showInterstitial(kNetwork, kPlacement);
    EXPECT_EQ(ads.overlay(), nullptr);
    EXPECT_EQ(lines.size(), 1u);

    now += 5.0;  // 60 s after
    // Accepted at exactly 60 s, so the limit itself is allowed. Counting from the close at 5 s
    // would refuse it until 65 s, and counting from the refused request at 55 s until 115 s.
    ads.showInterstitial("Audience Network", kPlacement);
    EXPECT_NE(ads.overlay(), nullptr) << "the interval is measured from the last one shown";
}

TEST_F(SimulatedAds, RequestsWithNothingReadyShowNothingAndLogOneLine) {
    struct Case {
        const char* what;
        bool initialise;
        // A plain function pointer is enough, because the lambdas capture nothing: the network and
        // placement constants have namespace scope.
        void (*show)(SimulatedAdService&);
    };
    const Case cases[] = {
        {"interstitial of a network with none", true,
         [](SimulatedAdService& a) { a.showInterstitial("AdMob", kPlacement); }},
        {"rewarded of a network with none", true,
         [](SimulatedAdService& a) { a.showRewarded("Audience Network", kPlacement); }},
        {"unknown network", true,
         [](SimulatedAdService& a) { a.showRewarded("Nope", kPlacement); }},
        {"before initialisation", false,
         [](SimulatedAdService& a) { a.showInterstitial(kNetwork, kPlacement); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, so that no overlay or interval left by an earlier one can
        // be the reason for the refusal.
        SimulatedAdService fresh(prefs, settings, [this] { return now; });
        if (c.initialise) {
            fresh.initialize();
        }
        // Cleared after initialisation, so the count covers the show request alone.
        lines.clear();
        c.show(fresh);
        EXPECT_EQ(fresh.overlay(), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(SimulatedAds, ReadinessFollowsTheSettingsOnceInitialised) {
    SimulatedAdService& ads = service();
    // The settings already mark this network as ready; it is the missing initialisation that makes
    // the answer false.
    EXPECT_FALSE(ads.isInterstitialReady(kNetwork, kPlacement));
    ads.initialize();
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_TRUE(ads.isInterstitialReady(kNetwork, kPlacement));
    EXPECT_TRUE(ads.isRewardedReady("AdMob", kPlacement));
    EXPECT_FALSE(ads.isInterstitialReady("AdMob", kPlacement));
    EXPECT_FALSE(ads.isRewardedReady("Audience Network", kPlacement));
}

TEST_F(SimulatedAds, DefaultRequestsUseTheDefaultNetwork) {
    // Has to come before ready(), which builds the service from these settings.
    settings.defaultNetwork = "AdMob";
    SimulatedAdService& ads = ready();
    ads.showInterstitialDefault();
    EXPECT_EQ(ads.overlay(), nullptr) << "AdMob has no interstitial in these settings";
    ads.showRewardedDefault();
    ASSERT_NE(ads.overlay(), nullptr);
    EXPECT_EQ(ads.overlay()->network, "AdMob");
    EXPECT_EQ(ads.overlay()->placement, "default");
}

TEST_F(SimulatedAds, OneOverlayAtATime) {
    SimulatedAdService& ads = ready();
    ads.showRewarded(kNetwork, kPlacement);
    // This network has both formats and no interstitial was shown before, so the open video is the
    // one thing that stands in the way.
    ads.showInterstitial(kNetwork, kPlacement);
    ASSERT_NE(ads.overlay(), nullptr);
    EXPECT_EQ(ads.overlay()->kind, SimulatedAdService::OverlayKind::Rewarded);
}

TEST_F(SimulatedAds, NoticesGoToTheHandlersSubscribedWhenTheyAreDelivered) {
    SimulatedAdService& ads = ready();
    int late = 0;
    int removed = 0;
    // Its address serves as the key that unsubscribe matches; the value is not used.
    const int owner = 0;
    ads.subscribe(AdNotice::RewardedCompleted, &owner,
                  [&](const std::string&, const std::string&) { ++removed; });
    ads.unsubscribe(AdNotice::RewardedCompleted, &owner);
    ads.showRewarded(kNetwork, kPlacement);
    const int lateOwner = 0;
    // Subscribed after the video opened but before its notice goes out, and still called once: the
    // handlers are looked up at delivery, not when the ad is shown.
    ads.subscribe(AdNotice::RewardedCompleted, &lateOwner,
                  [&](const std::string&, const std::string&) { ++late; });
    now += SimulatedAdService::kRewardedLength;
    ads.update();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(SimulatedAds, BannersShowAtTheirEdgeUntilHidden) {
    SimulatedAdService& ads = ready();
    ads.showBanner(kNetwork, kPlacement, platform::BannerPosition::Bottom,
                   platform::BannerSize::Smart);
    // Network and placement together identify a banner, so this call changes the first one instead
    // of adding a second, and the same pair hides it below.
    ads.showBanner(kNetwork, kPlacement, platform::BannerPosition::Top,
                   platform::BannerSize::Standard);
    ASSERT_EQ(ads.banners().size(), 1u) << "showing the same banner again moves it";
    EXPECT_EQ(ads.banners()[0].position, platform::BannerPosition::Top);
    ads.hideBanner(kNetwork, kPlacement);
    EXPECT_TRUE(ads.banners().empty());
}

TEST_F(SimulatedAds, ConsentHoldsForANewServiceOnTheSamePreferences) {
    EXPECT_FALSE(service().consentGranted());
    service().grantConsent();
    EXPECT_EQ(prefs.getInt(SimulatedAdService::kConsentKey, 0), 1);

    // Stands for the next start of the game: a separate service that shares nothing with the first
    // but the preferences, where the grant is stored as 1.
    SimulatedAdService nextStart(prefs, settings, [this] { return now; });
    EXPECT_TRUE(nextStart.consentGranted());
    platform::MemoryPrefs otherPlayer;
    // Other preferences hold no grant, so consent belongs to the store and not to the process.
    // This service is built without a clock argument, as consent does not depend on time.
    EXPECT_FALSE(SimulatedAdService(otherPlayer, settings).consentGranted());
}

// The test ads stand for personalised ones only with consent granted and personalised ads
// asked for on this run; a refusal after a grant makes them non-personalised again.
TEST_F(SimulatedAds, AdsArePersonalisedOnlyWithConsentAndWhenAskedFor) {
    EXPECT_FALSE(service().personalised()) << "non-personalised until the game asks";
    service().setPersonalisedAds(true);
    EXPECT_FALSE(service().personalised()) << "asked for, but no consent granted";
    service().grantConsent();
    EXPECT_TRUE(service().personalised());
    service().setPersonalisedAds(false);
    EXPECT_FALSE(service().personalised()) << "the refusal holds over the earlier grant";
    // The grant is kept in the preferences, but the request for personalised ads lives in the
    // service object, so a new one starts without it.
    SimulatedAdService nextStart(prefs, settings, [this] { return now; });
    EXPECT_FALSE(nextStart.personalised()) << "each start passes the answer on again";
}

// --- Settings ---------------------------------------------------------------------------

TEST(AppSettingsFile, ReadsEveryKey) {
    const auto s = platform::parseAppSettings(platform::json::parse(R"({
        "applicationId": "com.example.test", "developerName": "Dev", "fullscreen": true,
        "urls": {"privacy": "https://a.example/p", "store": "https://s.example",
                 "developer": "https://d.example"},
        "ads": {"defaultNetwork": "AdMob", "interstitialMinInterval": 30,
                "networks": {"AdMob": {"interstitial": true}}}})"),
                                              "settings.json");
    EXPECT_EQ(s.applicationId, "com.example.test");
    EXPECT_EQ(s.developerName, "Dev");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.privacyUrl, "https://a.example/p");
    EXPECT_EQ(s.storeUrl, "https://s.example");
    EXPECT_EQ(s.developerUrl, "https://d.example");
    EXPECT_EQ(s.ads.defaultNetwork, "AdMob");
    EXPECT_DOUBLE_EQ(s.ads.interstitialMinInterval, 30.0);
    // The text gives no rewarded key for AdMob, so it stays false.
    EXPECT_EQ(s.ads.networks.at("AdMob"), (platform::AdNetworkReadiness{true, false}));
}

TEST(AppSettingsFile, TheGameSettingsFileReads) {
    // Reads the real content folder, so a change to these values in the game's settings has to be
    // made here as well.
    const auto s = platform::loadAppSettings(KERBSIDE_CONTENT_DIR);
    EXPECT_EQ(s.applicationId, "com.kerbside.game");
    EXPECT_EQ(s.developerName, "Kerbside Studio");
    EXPECT_FALSE(s.fullscreen);
    EXPECT_DOUBLE_EQ(s.ads.interstitialMinInterval, 60.0);
    EXPECT_EQ(s.ads.networks.size(), 3u);
}

TEST(AppSettingsFile, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A message begins with the file and then the path down to the key, as in ads: networks.AdMob:
    // rewarded. Unknown keys are errors, so a misspelt fullscreen is reported instead of being
    // ignored, and a negative interval is refused like a value of the wrong type.
    const Case cases[] = {
        {R"({"fulscreen": true})", "settings.json: unknown key 'fulscreen'"},
        {R"({"fullscreen": "yes"})", "settings.json: fullscreen: expected true or false"},
        {R"({"ads": {"interstitialMinInterval": -1}})",
         "settings.json: ads: interstitialMinInterval: expected a number"},
        {R"({"ads": {"networks": {"AdSense": {}}}})",
         "settings.json: ads: networks: unknown ad network 'AdSense'"},
        {R"({"ads": {"networks": {"AdMob": {"rewarded": 1}}}})",
         "settings.json: ads: networks.AdMob: rewarded: expected true or false"},
        {R"({"urls": {"privacy": 3}})", "settings.json: urls: privacy: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            platform::parseAppSettings(platform::json::parse(c.text), "settings.json");
            // Reached when the parser threw nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const platform::ContentError& e) {
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix and leaves the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

// --- The application ----------------------------------------------------------------------

TEST(DesktopApplicationUrls, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    std::vector<std::string> lines;
    platform::log::ScopedSink sink(
        [&](platform::log::Level, std::string_view m) { lines.emplace_back(m); });
    // Stands in for the system's opener, so nothing is launched. It returns 0 for success, and an
    // accepted address then adds no log line.
    platform::DesktopApplication app("com.kerbside.game", [&](const std::string& url) {
        opened.push_back(url);
        return 0;
    });
    // The scheme is matched without regard to case, and the address is passed on as written,
    // capitals included.
    const std::vector<std::string> accepted = {"https://kerbside.example/privacy",
                                               "HTTP://play.google.com/store/apps/details?id=x"};
    const std::vector<std::string> refused = {"file:///etc/passwd",
                                              "javascript:alert(1)",
                                              "kerbside.example",
                                              "",
                                              "https://",
                                              "https:///path",
                                              "https://a.example/x y",
                                              "https://a.example/\nrm",
                                              "ftp://a.example"};
    for (const auto& url : accepted) {
        app.openURL(url);
    }
    for (const auto& url : refused) {
        app.openURL(url);
    }
    EXPECT_EQ(opened, accepted);
    EXPECT_EQ(lines.size(), refused.size()) << "each refusal logs one line";
    EXPECT_EQ(app.identifier(), "com.kerbside.game");
}

TEST(DesktopApplicationVolume, ClampsAndReachesTheSink) {
    platform::DesktopApplication app("id", [](const std::string&) { return 0; });
    std::vector<float> gains;
    // Setting the sink calls it at once with the current volume, which is why the expected list
    // opens with 1.0 before any change.
    app.setVolumeSink([&](float g) { gains.push_back(g); });
    app.setMasterVolume(0.25f);
    app.setMasterVolume(3.0f);
    app.setMasterVolume(-1.0f);
    app.setMasterVolume(std::numeric_limits<float>::quiet_NaN());
    // 3 is cut to 1 and -1 raised to 0. NaN compares false with both limits, so a plain clamp
    // would let it through; here it becomes 0. The sink is called for it even though the volume
    // was already 0.
    EXPECT_EQ(gains, (std::vector<float>{1.0f, 0.25f, 1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(app.masterVolume(), 0.0f);
    app.quit();
    // Quitting sets a flag for the main loop to read, and the call itself returns.
    EXPECT_TRUE(app.quitRequested());
}

TEST(DesktopApplicationVolume, OutputGainScalesTheGameMasterVolume) {
    platform::CallLog log;
    platform::RecordingSoundService mixer(log);
    // Wraps the recording mixer, so the log shows what comes out after the gain has been applied.
    platform::desktop::OutputGainSound sound(mixer);
    sound.setVolumes(0.8f, 0.5f, 0.6f, 0.7f);
    // Sends the remembered volumes again with the new gain, so the second call carries a master of
    // 0.8 * 0.5 = 0.4 without the game setting anything.
    sound.setOutputGain(0.5f);
    const auto calls = log.matching("sound", "setVolumes");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[1]["master"].get<float>(), 0.4f);
    EXPECT_FLOAT_EQ(calls[1]["music"].get<float>(), 0.5f) << "only the master is scaled";
    sound.setOutputGain(0.5f);
    EXPECT_EQ(log.count("sound", "setVolumes"), 2u) << "an unchanged gain sends nothing";
}

}  // namespace
