// The audio and advertising facades, as the rest of the game calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "GameFixture.h"
#include "data/GameKeys.h"
#include "platform/core/CallLog.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

using nlohmann::json;
using testing_support::GameFixture;

// Drives AudioController and AdvertisementManager through their static instance pointers and
// checks what reaches the headless runtime: mixer state, engine output volume, ad calls and log
// lines. The usual order is to write the preferences, call addServices(), run a frame if audio is
// involved, then call the facade. That frame matters because the saved volumes, a silent click and
// silent music are expected after it. Sound tests mostly read live state through sound(), while ad
// tests search the call log or fire notices and look at the saved cash.
class Services : public GameFixture {
  protected:
    using Sound = platform::RecordingSoundService;

    const Sound& sound() { return runtime().sound(); }
    // The clips sounding in the UI group, by name.
    std::vector<std::string> uiClips() {
        std::vector<std::string> out;
        for (const Sound::UiSound& s : sound().uiSounds()) {
            // A sound without a clip becomes an empty name rather than being dropped, so positions
            // here match those in uiSounds().
            out.push_back(s.clip != nullptr ? s.clip->name() : "");
        }
        return out;
    }
    // The background music the facade plays: looping, kept across scene loads, with
    // one-second fades in, out and out of the music before it.
    void expectBackgroundMusic(float volume) {
        // A fatal assertion leaves only this helper, not the test that called it. It is here to
        // protect the dereference of the optional below.
        ASSERT_TRUE(sound().music().has_value()) << "no music playing";
        const Sound::Music& m = *sound().music();
        EXPECT_EQ(m.clip, music_);
        // This is the volume of the play request itself, apart from the mixer's music volume.
        // musicLevel() reflects both: a request of 1.0 under a music volume of 0.2 sounds at 0.2.
        EXPECT_FLOAT_EQ(m.request.volume, volume);
        EXPECT_TRUE(m.request.loop);
        EXPECT_TRUE(m.request.persist);
        EXPECT_FLOAT_EQ(m.request.fadeIn, 1.0f);
        EXPECT_FLOAT_EQ(m.request.fadeOut, 1.0f);
        EXPECT_FLOAT_EQ(m.request.fadeOutCurrent, 1.0f);
    }
};

// With the sound on and with it switched off (the saved master volume 0).
class AudioFirstFrame : public Services, public ::testing::WithParamInterface<bool> {};

TEST_P(AudioFirstFrame, AppliesTheSavedVolumesAndStartsTheMusicSilently) {
    const bool soundOff = GetParam();
    const float master = soundOff ? 0.0f : 1.0f;
    if (soundOff) {
        // Written before the services exist, so the value is in place by the frame that applies
        // it. The other case writes nothing and expects a master of 1.
        runtime().prefs().setFloat(GameKeys::GlobalVolume, 0.0f);
    }
    addServices();
    EXPECT_FALSE(sound().music().has_value()) << "nothing before the first frame";
    frames(1);
    EXPECT_FLOAT_EQ(sound().volumes().master, master);
    EXPECT_FLOAT_EQ(sound().volumes().music, 0.2f);
    EXPECT_FLOAT_EQ(sound().volumes().sounds, 1.0f);
    EXPECT_FLOAT_EQ(sound().volumes().ui, 1.0f);
    EXPECT_FLOAT_EQ(runtime().app().masterVolume(), master) << "the engine's output follows";
    ASSERT_EQ(uiClips(), (std::vector<std::string>{"Click"}));
    // Silent even when the master and UI volumes are both 1, so the silence has to come from the
    // click's own volume and not from the mixer.
    EXPECT_FLOAT_EQ(sound().uiLevel(sound().uiSounds()[0]), 0.0f) << "the first click is silent";
    expectBackgroundMusic(0.0f);
    EXPECT_FLOAT_EQ(sound().musicLevel(), 0.0f);

    // The start is made once: two seconds on, the same silent music plays on.
    const int started = sound().music()->id;
    // Longer than the one-second fade-in, so a level of 0 afterwards cannot be just the start of a
    // fade.
    run(2.0f);
    ASSERT_TRUE(sound().music().has_value());
    EXPECT_EQ(sound().music()->id, started);
    EXPECT_FLOAT_EQ(sound().musicLevel(), 0.0f);
    EXPECT_EQ(uiClips().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, AudioFirstFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // The parameter means "sound off", so true is named Off and false On.
                             return std::string(p.param ? "Off" : "On");
                         });

TEST_F(Services, EachClickCutsTheOneBeforeAndPlaysAtTheUiVolume) {
    addServices();
    // This frame plays the silent start click, the first of three. The two calls below each
    // replace the one before, and the final level of 1.0 shows that the survivor is not the silent
    // one.
    frames(1);
    AudioController::instance->PlayUIButtonSound();
    AudioController::instance->PlayUIButtonSound();
    ASSERT_EQ(uiClips(), (std::vector<std::string>{"Click"})) << "one click sounding, not three";
    EXPECT_FLOAT_EQ(sound().uiLevel(sound().uiSounds()[0]), 1.0f);
}

// Saved volumes that are not finite or lie outside 0 to 1 never reach the mixer: each
// falls back to its default, with one log line naming its key.
TEST_F(Services, SavedVolumesThatAreNotUsableGiveTheDefaultsWithOneLineEach) {
    // One bad value of each sort: not a number, above 1, below 0 and infinite.
    auto& prefs = runtime().prefs();
    prefs.setFloat(GameKeys::GlobalVolume, std::numeric_limits<float>::quiet_NaN());
    prefs.setFloat(GameKeys::GlobalMusicVolume, 5.0f);
    prefs.setFloat(GameKeys::GlobalSoundsVolume, -1.0f);
    prefs.setFloat(GameKeys::GlobalUISoundsVolume, std::numeric_limits<float>::infinity());
    addServices();
    frames(1);
    const auto volumes = calls().matching("sound", "setVolumes");
    // A single call means the mixer was never handed a bad value first and corrected afterwards.
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["master"], 1.0);
    // An exact comparison with the double 0.2. A float 0.2f simply widened is about 0.200000003
    // and would not match, so the log has to hold the decimal value.
    EXPECT_EQ(volumes[0]["music"], 0.2);
    EXPECT_EQ(volumes[0]["sounds"], 1.0);
    EXPECT_EQ(volumes[0]["ui"], 1.0);
    EXPECT_EQ(calls().matching("engine", "masterVolume")[0]["value"], 1.0);
    const auto lines = calls().matching("log", "line");
    for (const char* key : {GameKeys::GlobalVolume, GameKeys::GlobalMusicVolume,
                            GameKeys::GlobalSoundsVolume, GameKeys::GlobalUISoundsVolume}) {
        const auto naming = std::count_if(lines.begin(), lines.end(), [&](const json& line) {
            // The space after the key ends the match there, so a line about a longer key beginning
            // with the same text is not counted.
            return line["text"].get<std::string>().find(std::string("saved ") + key + " ") !=
                   std::string::npos;
        });
        EXPECT_EQ(naming, 1) << key;
    }
}

TEST_F(Services, SwitchingTheSoundOffAndOnSetsBothMastersAtOnce) {
    addServices();
    frames(1);
    // Replaces the silent music of the first frame with music at full request volume, and the next
    // line does the same for the click. Without them the levels below would be 0 whatever the
    // master was.
    AudioController::instance->PlayBackgroundMusic();
    AudioController::instance->PlayUIButtonSound();
    for (const float master : {0.0f, 1.0f}) {
        // The facade call takes no argument and works from the saved value, so the preference has
        // to be written first.
        runtime().prefs().setFloat(GameKeys::GlobalVolume, master);
        AudioController::instance->SettingGlobalSoundAndMusicVolume();
        EXPECT_FLOAT_EQ(sound().volumes().master, master);
        EXPECT_FLOAT_EQ(runtime().app().masterVolume(), master);
        // Master 0 gives 0 and master 1 gives 0.2. No frame runs between the call and these
        // checks, so the change must be immediate, and it must act on sounds already playing.
        EXPECT_FLOAT_EQ(sound().musicLevel(), master * 0.2f);
        EXPECT_FLOAT_EQ(sound().uiLevel(sound().uiSounds()[0]), master);
    }
}

TEST_F(Services, BackgroundMusicRestartsAndPauseAndResumeSetItsVolume) {
    addServices();
    frames(1);
    const int silentStart = sound().music()->id;
    AudioController::instance->PlayBackgroundMusic();
    expectBackgroundMusic(1.0f);
    const int started = sound().music()->id;
    EXPECT_NE(started, silentStart) << "the tune starts again rather than carrying on";
    // Request volume 1.0 times music volume 0.2 times master 1.0.
    EXPECT_FLOAT_EQ(sound().musicLevel(), 0.2f) << "the saved music volume";

    AudioController::instance->PauseAllMusic();
    EXPECT_FLOAT_EQ(sound().musicLevel(), 0.0f);
    AudioController::instance->ResumeAllMusic();
    EXPECT_FLOAT_EQ(sound().musicLevel(), 1.0f) << "full volume, five times the saved 0.2";
    ASSERT_TRUE(sound().music().has_value());
    EXPECT_EQ(sound().music()->id, started) << "paused and resumed, not restarted";

    AudioController::instance->StopAllMusic();
    EXPECT_FALSE(sound().music().has_value());
    // With no music at all the level reads as 0.
    EXPECT_FLOAT_EQ(sound().musicLevel(), 0.0f);
    AudioController::instance->ChangeVol(0.5f);
    EXPECT_FLOAT_EQ(runtime().app().masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound().volumes().master, 1.0f) << "only the engine's output changes";
}

TEST_F(Services, SecondFacadesRemoveThemselves) {
    auto& first = addServices("First");
    auto& second = addServices("Second");
    EXPECT_EQ(AudioController::instance, first.getComponent<AudioController>());
    EXPECT_EQ(AdvertisementManager::instance, first.getComponent<AdvertisementManager>());
    EXPECT_TRUE(second.destroyed()) << "the audio duplicate takes its object with it at once";
    EXPECT_TRUE(first.persistent());
    // One subscriber means one reaction to each notice. A subscription left behind by the
    // duplicate would make it 2.
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::RewardedCompleted), 1u);

    // An object with no audio facade, because a duplicate of that one would destroy the whole
    // object and hide what the ad duplicate does by itself.
    auto& adsOnly = engine().createObject("AdsOnly");
    auto& duplicate = adsOnly.addComponent<AdvertisementManager>();
    EXPECT_TRUE(duplicate.destroyed()) << "the ad duplicate removes the behaviour, not the object";
    // The behaviour is marked destroyed at once, but its absence from the object is checked only
    // after a frame has passed.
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
    // The order is Audience Network, EngineAds, AdMob. In the second row the first is not ready,
    // so EngineAds wins although AdMob is ready too; in the last row nothing is ready and the
    // request goes out without a named network.
    const Case cases[] = {
        {true, true, true, "Audience Network"},   {false, true, true, "EngineAds"},
        {true, false, false, "Audience Network"}, {false, false, true, "AdMob"},
        {false, false, false, nullptr},
    };
    for (bool rewarded : {false, true}) {
        for (const auto& c : cases) {
            auto& ads = runtime().ads();
            // Each case sets all three networks again, for the ad type under test, so no readiness
            // carries over from the case before.
            const auto set = [&](const char* n, bool ready) {
                rewarded ? ads.setRewardedReady(n, ready) : ads.setInterstitialReady(n, ready);
            };
            set("Audience Network", c.audience);
            set("EngineAds", c.engineAds);
            set("AdMob", c.adMob);
            // Cleared after the setup and before the request, so the counts below belong to this
            // case alone.
            calls().clear();
            if (rewarded) {
                AdvertisementManager::instance->ShowRewardedVideo(
                    AdvertisementManager::RewardType::FreeCash);
            } else {
                AdvertisementManager::instance->ShowInterstitial();
            }
            const std::string show = rewarded ? "showRewarded" : "showInterstitial";
            const auto shown = calls().matching("ads", show);
            if (c.shownOn == nullptr) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(calls().count("ads", show + "Default"), 1u);
                // All three networks must have been asked before the default request is made.
                EXPECT_EQ(
                    calls().count("ads", rewarded ? "isRewardedReady" : "isInterstitialReady"), 3u);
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
    // Compares the whole record, so an extra or missing field fails as well as a wrong value.
    EXPECT_EQ(calls().matching("ads", "showBanner")[0], (json{{"service", "ads"},
                                                              {"call", "showBanner"},
                                                              {"network", "EngineAds"},
                                                              {"placement", "default"},
                                                              {"position", "top"},
                                                              {"size", "smart"}}));
    EXPECT_EQ(calls().matching("ads", "hideBanner")[0]["network"], "EngineAds");
}

TEST_F(Services, NoticesLogTheirLinesAndACompletedFreeCashVideoPaysOnce) {
    addServices();
    runtime().prefs().setInt(GameKeys::GameCash, 1000);
    auto& ads = runtime().ads();
    auto* manager = AdvertisementManager::instance;

    manager->ShowRewardedVideo(AdvertisementManager::RewardType::FreeCash);
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    // A second completion with no new request behind it. The first took the cash from 1000 to
    // 1250, and a second payment would make it 1500.
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    EXPECT_EQ(runtime().prefs().getInt(GameKeys::GameCash, 0), 1250) << "one video, one payment";

    manager->ShowRewardedVideo(AdvertisementManager::RewardType::FreeCash);
    ads.fire(platform::AdNotice::RewardedSkipped, "AdMob");
    ads.fire(platform::AdNotice::InterstitialCompleted, "AdMob");
    // The FreeCash video before this was skipped, so its reward must not be paid out when this
    // DoubleReward video completes.
    manager->ShowRewardedVideo(AdvertisementManager::RewardType::DoubleReward);
    ads.fire(platform::AdNotice::RewardedCompleted, "AdMob");
    EXPECT_EQ(runtime().prefs().getInt(GameKeys::GameCash, 0), 1250)
        << "skips and other types pay nothing";

    std::vector<std::string> lines;
    for (const auto& e : calls().matching("log", "line")) {
        lines.push_back(e["text"]);
    }
    // Five notices were fired and five lines are expected, in firing order. The completion that
    // paid nothing still logs its line, and since the log is not cleared in this test, any other
    // line would fail it.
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
    // Takes effect without a frame: the subscription is gone by the next line.
    manager->setEnabled(false);
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::InterstitialCompleted), 0u);
    runtime().ads().fire(platform::AdNotice::InterstitialCompleted, "AdMob");
    EXPECT_EQ(calls().count("log", "line"), 0u);
    manager->setEnabled(true);
    // Exactly one again, so enabling subscribes afresh without doubling up.
    EXPECT_EQ(runtime().ads().subscriberCount(platform::AdNotice::InterstitialCompleted), 1u);
}

}  // namespace
