// The boot scene (splash, one-time consent, the menu load) and the main menu.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "FieldRead.h"
#include "GameFixture.h"
#include "data/GameKeys.h"
#include "frontend/Loading.h"
#include "frontend/Menu.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleControls.h"

namespace {

using platform::GameObject;

// Builds a small boot scene around a real Loading component. The pointers refer to objects of the
// scene built last, so they are valid only after startBoot and change when it is called again.
class Boot : public testing_support::GameFixture {
  protected:
    Loading* loading = nullptr;
    GameObject* splash = nullptr;
    GameObject* consent = nullptr;
    GameObject* loadingScreen = nullptr;

    void startBoot() {
        engine().scenes().addBuilder("Boot", [this](platform::Engine& e) {
            addServices();
            GameObject& canvas = e.createObject("Canvas");
            loadingScreen = &e.createObject("Loading_Screen", &canvas);
            consent = &e.createObject("GDPR_Screen", &canvas);
            splash = &e.createObject("Splash_Screen", &canvas);
            for (GameObject* s : {loadingScreen, consent, splash}) {
                s->setActive(false);  // the controller shows them at creation
            }
            // The callback hands the component its three screens as part of its creation, since
            // that is when it shows them.
            loading = &e.createObject("Boot").addComponent<Loading>([&](Loading& l) {
                l.Splash_Screen = splash;
                l.GDPR_Screen = consent;
                l.Loading_Screen = loadingScreen;
            });
        });
        engine().scenes().addBuilder("Menu",
                                     [](platform::Engine& e) { e.createObject("MenuRoot"); });
        // A failed ASSERT here leaves only this helper; the calling test would go on with unset
        // pointers.
        ASSERT_TRUE(engine().loadSceneNow("Boot"));
    }
    platform::Prefs& prefs() { return runtime().prefs(); }
};

// Steps to just before and just after each deadline: 2.9 s and then 3.1 s for the end of the
// splash, and the same again after Accept for the menu load. The deadlines hold with a tolerance
// of about a tenth of a second.
TEST_F(Boot, FirstStartShowsConsentOnceAndLoadsTheMenuThreeSecondsAfterAccept) {
    startBoot();
    EXPECT_TRUE(splash->activeSelf() && consent->activeSelf() && loadingScreen->activeSelf());
    frames(1);
    EXPECT_EQ(calls().count("sound", "playMusic"), 2u)
        << "the facade's silent start and the boot music";
    run(2.9f);
    EXPECT_TRUE(splash->activeSelf());
    run(0.2f);
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_TRUE(consent->activeSelf());
    // The game stands still while the question is open, and only an answer sets the time scale
    // back to 1.
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_EQ(prefs().getInt(GameKeys::FirstAdsRun, 0), 1) << "written before any answer";
    // Ten seconds is far beyond the three-second delay, so a load timer that ran without an answer
    // would be noticed.
    run(10.0f);
    EXPECT_EQ(calls().count("scene", "loadAsync"), 0u) << "the boot waits for Accept";

    // Reading the privacy page is not an answer: the screen stays up and time stays stopped.
    loading->Privacy();
    EXPECT_EQ(calls().matching("app", "openURL")[0]["url"], engine().settings().privacyUrl);
    EXPECT_TRUE(consent->activeSelf());
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);

    loading->Accept();
    EXPECT_EQ(calls().count("ads", "grantConsent"), 1u);
    EXPECT_EQ(calls().count("ads", "initialize"), 1u);
    EXPECT_FALSE(consent->activeSelf());
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_EQ(calls().count("sound", "playUI"), 1u)
        << "neither Accept nor Privacy clicks (only the silent start)";
    run(2.9f);
    EXPECT_EQ(calls().count("scene", "loadAsync"), 0u);
    run(0.2f);
    ASSERT_EQ(calls().count("scene", "loadAsync"), 1u);
    EXPECT_EQ(calls().matching("scene", "loadAsync")[0]["scene"], "Menu");
    // The load is asynchronous, so the new scene becomes active only after further frames.
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "Menu");
}

TEST_F(Boot, LaterStartSkipsConsentAndLoadsSixSecondsAfterTheFirstFrame) {
    // The order matters: both passes share one runtime, and the first leaves the ads service
    // initialised, so the uninitialised case has to come first.
    for (bool alreadyInitialised : {false, true}) {
        prefs().setInt(GameKeys::FirstAdsRun, 1);
        if (alreadyInitialised) {
            runtime().ads().initialize();
        }
        // Drops the initialize call made just above, so that only the calls of this boot are
        // counted.
        calls().clear();
        startBoot();
        frames(1);
        // Just past the end of the splash: the consent screen is already hidden and time runs on.
        // The next two steps reach 5.95 s and 6.05 s, either side of the six-second load.
        run(3.05f);
        EXPECT_FALSE(consent->activeSelf());
        EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
        EXPECT_EQ(calls().count("ads", "grantConsent"), 0u);
        EXPECT_EQ(calls().count("ads", "initialize"), alreadyInitialised ? 0u : 1u);
        run(2.9f);
        EXPECT_EQ(calls().count("scene", "loadAsync"), 0u);
        run(0.1f);
        EXPECT_EQ(calls().count("scene", "loadAsync"), 1u);
    }
}

// Where in the recorded calls the first `call` of the ads service is; -1 when none.
long adsCallAt(const platform::CallLog& log, const char* call) {
    // Counts the entries of all services and not just those of ads, so the result is a place in
    // the whole log and two results can be compared for order. A missing call gives -1, which is
    // less than any real place, so callers must also check that the call was made.
    long i = 0;
    for (const auto& e : log.entries()) {
        if (e["service"] == "ads" && e["call"] == call) {
            return i;
        }
        ++i;
    }
    return -1;
}

// The name becomes part of the test's name through the generator below, so it may hold only
// letters and digits.
struct ConsentAnswer {
    const char* name;
    bool accept;
};

class BootAnswer : public Boot, public testing::WithParamInterface<ConsentAnswer> {};

// Accepting and declining each save the answer and lead on to the menu alike; only the
// grant and the kind of ads asked for differ.
TEST_P(BootAnswer, IsSavedAndTheBootGoesOnToTheMenuEitherWay) {
    const ConsentAnswer answer = GetParam();
    startBoot();
    frames(1);
    // Past the three-second splash, when the consent screen is the one waiting for an answer.
    run(3.1f);
    ASSERT_TRUE(consent->activeSelf());
    EXPECT_EQ(prefs().getInt(GameKeys::FirstAdsRun, 0), 1) << "written when the screen shows";
    // The key must be absent, not merely 0, because 0 is what a refusal saves.
    EXPECT_FALSE(prefs().hasKey(GameKeys::PersonalisedAds))
        << "no answer before the player gives one";

    answer.accept ? loading->Accept() : loading->Decline();
    // The default of -1 tells a saved refusal, 0, from a key that was never written.
    EXPECT_EQ(prefs().getInt(GameKeys::PersonalisedAds, -1), answer.accept ? 1 : 0);
    EXPECT_EQ(prefs().getInt(GameKeys::FirstAdsRun, 0), 1);
    EXPECT_EQ(calls().count("ads", "grantConsent"), answer.accept ? 1u : 0u);
    const auto asked = calls().matching("ads", "setPersonalisedAds");
    // Also guards the order check below, which a missing setPersonalisedAds at -1 would otherwise
    // pass.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["personalised"], answer.accept);
    EXPECT_LT(adsCallAt(calls(), "setPersonalisedAds"), adsCallAt(calls(), "initialize"))
        << "the kind of ads is set before the service starts serving";
    EXPECT_EQ(calls().count("ads", "initialize"), 1u);
    EXPECT_FALSE(consent->activeSelf());
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_EQ(calls().count("sound", "playUI"), 1u) << "the answer does not click";
    run(2.9f);
    EXPECT_EQ(calls().count("scene", "loadAsync"), 0u);
    run(0.2f);
    ASSERT_EQ(calls().count("scene", "loadAsync"), 1u);
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Answers, BootAnswer,
                         testing::Values(ConsentAnswer{"Accept", true},
                                         ConsentAnswer{"Decline", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// What an earlier start left behind and the kind of ads it should lead to. An empty saved value
// means the key is not written at all, which is how an interrupted first start looks.
struct SavedAnswer {
    const char* name;
    std::optional<int> saved;
    bool personalised;
};

class LaterBoot : public Boot, public testing::WithParamInterface<SavedAnswer> {};

// A later start passes the saved answer on before the service is initialised; a start after
// the screen was left unanswered asks for non-personalised ads.
TEST_P(LaterBoot, AsksForTheKindOfAdsSavedBeforeInitialising) {
    const SavedAnswer c = GetParam();
    // Marks the consent screen as already shown, so this boot skips it whatever the answer was.
    prefs().setInt(GameKeys::FirstAdsRun, 1);
    if (c.saved) {
        prefs().setInt(GameKeys::PersonalisedAds, *c.saved);
    }
    startBoot();
    frames(1);
    run(3.05f);
    EXPECT_FALSE(consent->activeSelf());
    const auto asked = calls().matching("ads", "setPersonalisedAds");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["personalised"], c.personalised);
    // Makes a missing initialize fail on its own, before its place in the log is used for the
    // order.
    ASSERT_GE(adsCallAt(calls(), "initialize"), 0);
    EXPECT_LT(adsCallAt(calls(), "setPersonalisedAds"), adsCallAt(calls(), "initialize"));
    EXPECT_EQ(calls().count("ads", "grantConsent"), 0u) << "the grant is never repeated";
}

INSTANTIATE_TEST_SUITE_P(Saved, LaterBoot,
                         testing::Values(SavedAnswer{"Unanswered", std::nullopt, false},
                                         SavedAnswer{"Declined", 0, false},
                                         SavedAnswer{"Accepted", 1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Builds the menu scene with a real Menu component and the objects it works on. A test sets its
// saved keys before startMenu, because the menu reads them as it starts; without FirstRun the
// claim-reward screen opens in place of the menu screen.
class MenuTest : public testing_support::GameFixture {
  protected:
    Menu* menu = nullptr;
    GameObject* screens = nullptr;
    std::map<std::string, GameObject*> screen;
    GameObject* stars = nullptr;

    void startMenu() {
        engine().scenes().addBuilder("Menu", [this](platform::Engine& e) {
            addServices();
            GameObject& canvas = e.createObject("Canvas");
            screens = &e.createObject("All_Screen", &canvas);
            // The screens are siblings under one parent, and their names matter: the menu picks
            // the one to show by comparing names.
            for (const char* n : {"Menu_Screen", "Setting_Screen", "Loading_Screen", "Exit_Screen",
                                  "Claim_Reward_Screen"}) {
                screen[n] = &e.createObject(n, screens);
            }
            auto button = [&](const char* name, GameObject* parent) -> GameObject& {
                GameObject& o = e.createObject(name, parent);
                o.addComponent<platform::Button>();
                return o;
            };
            GameObject& main = *screen["Menu_Screen"];
            GameObject& soundOn = button("SoundOn", screen["Setting_Screen"]);
            GameObject& soundOff = button("SoundOff", screen["Setting_Screen"]);
            GameObject& rate = button("RateUs", &main);
            stars = &e.createObject("Rate_Us_All_Stars", &main);
            // The stars are created in order, so star k is child k - 1 of their parent.
            for (int i = 1; i <= 5; ++i) {
                button(("Star" + std::to_string(i)).c_str(), stars);
            }
            GameObject& please = button("PleaseRate", &main);
            GameObject& thanks = button("Thanks", &main);
            auto& cash = e.createObject("Cash", &canvas).addComponent<platform::Text>();
            menu = &e.createObject("Menu").addComponent<Menu>([&](Menu& m) {
                m.All_Screen = screens;
                m.Menu_Screen = screen["Menu_Screen"];
                m.Setting_Screen = screen["Setting_Screen"];
                m.Loading_Screen = screen["Loading_Screen"];
                m.Exit_Screen = screen["Exit_Screen"];
                m.Claim_Reward_Screen = screen["Claim_Reward_Screen"];
                m.GameCash = &cash;
                m.SoundOnButton = &soundOn;
                m.SoundOffButton = &soundOff;
                m.RateUsButton = &rate;
                m.Rate_Us_All_Stars = stars;
                m.Rate_PleaseRateUs_Button = &please;
                m.Rate_Thanks_Button = &thanks;
            });
        });
        // A stub garage, so that choosing a vehicle has a scene to load.
        engine().scenes().addBuilder("Cars", [](platform::Engine& e) { e.createObject("Garage"); });
        ASSERT_TRUE(engine().loadSceneNow("Menu"));
        // One frame lets the component finish starting before a test looks at it.
        frames(1);
    }
    // Lists the active screens in child order, each followed by a space, so that one comparison
    // shows both that the right screen is up and that no other is. An empty string means that all
    // of them are hidden.
    std::string shownScreens() const {
        std::string out;
        for (GameObject* c : screens->children()) {
            out += c->activeSelf() ? c->name() + " " : "";
        }
        return out;
    }
    bool interactable(GameObject* o) const {
        return o->getComponent<platform::Button>()->interactable;
    }
    platform::Prefs& prefs() { return runtime().prefs(); }
    // Counts only the interface sounds played without a volume of their own. The audio facade's
    // silent start is also recorded as playUI but carries a volume, so it is left out.
    std::size_t clicks() {
        std::size_t n = 0;
        for (const auto& c : calls().matching("sound", "playUI")) {
            n += c["volume"].is_null() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MenuTest, VeryFirstStartWritesDefaultsAndOpensTheClaimRewardScreen) {
    startMenu();
    EXPECT_EQ(prefs().getInt(GameKeys::FirstRun, 0), 1);
    EXPECT_EQ(prefs().getInt(GameKeys::GameCash, 0), 1000);
    EXPECT_EQ(prefs().getInt("CarBuyStatus0", 0), 1);
    // The total catches an unexpected key that the three checks above would not see.
    EXPECT_EQ(prefs().all().size(), 3u) << "no other key is written at first run";
    EXPECT_EQ(shownScreens(), "Claim_Reward_Screen ");
    EXPECT_EQ(menu->GameCash->text, "1000");
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(calls().count("ads", "showBanner"), 1u);
    // The button that can be pressed is the one that would change something: with the sound on,
    // only the off button is open.
    EXPECT_FALSE(interactable(menu->SoundOnButton)) << "sound never switched: on";
    EXPECT_TRUE(interactable(menu->SoundOffButton));
    EXPECT_FALSE(menu->Rate_PleaseRateUs_Button->activeSelf());
    EXPECT_FALSE(menu->Rate_Thanks_Button->activeSelf());

    // The prefs survive in the runtime, so building the scene again acts as a second start of the
    // game.
    startMenu();
    EXPECT_EQ(shownScreens(), "Menu_Screen ") << "a later start opens the menu screen";
}

// A saved volume of 0 opens the on button and closes the off button, the reverse of the first
// start. A review already given closes the rate button.
TEST_F(MenuTest, SavedSoundOffAndReviewShowOnTheButtons) {
    prefs().setFloat(GameKeys::GlobalVolume, 0.0f);
    prefs().setInt(GameKeys::ReviewIsGiven, 1);
    startMenu();
    EXPECT_TRUE(interactable(menu->SoundOnButton));
    EXPECT_FALSE(interactable(menu->SoundOffButton));
    EXPECT_FALSE(interactable(menu->RateUsButton));
}

TEST_F(MenuTest, BackGoesToExitFromTheMenuAndToTheMenuFromAnythingElse) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    struct Case {
        const char* from;
        const char* to;
        std::size_t interstitials;
    };
    const Case cases[] = {{"Menu_Screen", "Exit_Screen", 1},
                          {"Exit_Screen", "Menu_Screen", 0},
                          {"Setting_Screen", "Menu_Screen", 0},
                          {"Claim_Reward_Screen", "Menu_Screen", 0},
                          {"Loading_Screen", "Menu_Screen", 0}};
    for (const auto& c : cases) {
        // Each case sets its own starting screen, so the order of the cases does not matter. The
        // calls are cleared afterwards so that only what Back does is counted.
        menu->Change_Screen(screen[c.from]);
        calls().clear();
        menu->Back();
        EXPECT_EQ(shownScreens(), std::string(c.to) + " ") << c.from;
        EXPECT_EQ(calls().count("ads", "showInterstitialDefault"), c.interstitials) << c.from;
        EXPECT_EQ(clicks(), 1u);
    }
}

TEST_F(MenuTest, ChangeScreenMatchesChildrenByName) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    // Its name matches no child, so every screen is hidden, yet the object is still remembered as
    // the current screen.
    GameObject& stranger = engine().createObject("Setting_Screen_Elsewhere");
    menu->Change_Screen(&stranger);
    EXPECT_EQ(shownScreens(), "");
    EXPECT_EQ(test_support::readField<GameObject*>(engine(), *menu, "Current_Screen"), &stranger);
    // Shares its name with a real screen but is not a child of the screens' parent, which
    // separates matching by name from matching by object.
    GameObject& lookalike = engine().createObject("Menu_Screen");
    lookalike.setActive(false);
    screen["Setting_Screen"]->setName("Menu_Screen");
    menu->Change_Screen(&lookalike);
    EXPECT_EQ(shownScreens(), "Menu_Screen Menu_Screen ") << "two children bear the name";
    EXPECT_FALSE(lookalike.activeSelf()) << "the object passed in is never activated itself";
}

TEST_F(MenuTest, StarsDisableUpToTheChoiceAndPickTheRatingButton) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    const auto starOpen = [&](int k) { return interactable(stars->child(k - 1)); };
    // Zero stars is no choice: no star closes and neither rating button appears.
    menu->SendStars(0);
    EXPECT_TRUE(starOpen(1));
    EXPECT_FALSE(menu->Rate_Thanks_Button->activeSelf() ||
                 menu->Rate_PleaseRateUs_Button->activeSelf());
    // Three stars close stars 1 to 3 and leave 4 and 5 open for a higher choice. The two rating
    // buttons exclude each other, so showing one must hide the other, as the step from 3 to 5
    // checks.
    menu->SendStars(3);
    EXPECT_FALSE(starOpen(1) || starOpen(2) || starOpen(3));
    EXPECT_TRUE(starOpen(4) && starOpen(5));
    EXPECT_TRUE(menu->Rate_Thanks_Button->activeSelf());
    EXPECT_FALSE(menu->Rate_PleaseRateUs_Button->activeSelf());
    menu->SendStars(5);
    EXPECT_FALSE(starOpen(4) || starOpen(5));
    EXPECT_TRUE(menu->Rate_PleaseRateUs_Button->activeSelf());
    EXPECT_FALSE(menu->Rate_Thanks_Button->activeSelf());
    // A value beyond the last star must neither fail nor change which button was shown for 5.
    menu->SendStars(9);
    EXPECT_TRUE(menu->Rate_PleaseRateUs_Button->activeSelf()) << "above 5 leaves the buttons";
    menu->ReviewIsGiven();
    EXPECT_FALSE(interactable(menu->RateUsButton));
    EXPECT_EQ(prefs().getInt(GameKeys::ReviewIsGiven, 0), 1);
}

TEST_F(MenuTest, SoundSwitchGoesThroughTheAudioFacade) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    // Drops the volume calls made while the menu started, so that entry 0 is the one caused by the
    // click.
    calls().clear();
    menu->SoundOffButtonClicked();
    EXPECT_FLOAT_EQ(prefs().getFloat(GameKeys::GlobalVolume, 1.0f), 0.0f);
    // The switch has to reach both the sound service and the engine's master volume, as well as
    // the saved value.
    EXPECT_EQ(calls().matching("sound", "setVolumes")[0]["master"], 0.0);
    EXPECT_EQ(calls().matching("engine", "masterVolume")[0]["value"], 0.0);
    EXPECT_TRUE(interactable(menu->SoundOnButton));
    calls().clear();
    menu->SoundOnButtonClicked();
    EXPECT_EQ(calls().matching("sound", "setVolumes")[0]["master"], 1.0);
    EXPECT_EQ(calls().matching("engine", "masterVolume")[0]["value"], 1.0);
}

TEST_F(MenuTest, ControlModeLinksLevelAndFreeCash) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    struct Case {
        int index;
        int mode;
    };
    // The saved value is the index itself, while the mode is derived from it: index 3 is saved as
    // 3 but gives mode 0, the same as index 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}}) {
        menu->ChangeGameController(c.index);
        EXPECT_EQ(prefs().getInt(GameKeys::GameController, -1), c.index);
        EXPECT_EQ(platform::mobileControlMode(), c.mode);
    }
    calls().clear();
    menu->Privacy();
    menu->RateUs();
    menu->MoreGames();
    const auto urls = calls().matching("app", "openURL");
    // Stops the test here if a link is missing, since the next lines read entries 1 and 2.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[1]["url"], engine().settings().storeUrl + "?id=com.kerbside.game");
    EXPECT_EQ(urls[2]["url"], engine().settings().developerUrl + "?id=Kerbside%20Studio");
    EXPECT_EQ(clicks(), 3u);

    menu->LastLevelSelectedIndex(4);
    EXPECT_EQ(prefs().getInt(GameKeys::LastLevelSelectedIndex, 0), 4);

    // The video must be marked ready before it is asked for, and the reward is paid on the
    // completed notice, not on showing it.
    runtime().ads().setRewardedReady("AdMob", true);
    menu->RewardedVideoForFreeCash();
    EXPECT_EQ(calls().matching("ads", "showRewarded")[0]["network"], "AdMob");
    runtime().ads().fire(platform::AdNotice::RewardedCompleted, "AdMob");
    // The notice is given a frame to take effect before the shown amount is read.
    frames(1);
    EXPECT_EQ(menu->GameCash->text, "1250")
        << "a completed free-cash video pays the settings' amount";

    menu->Exit_Game();
    EXPECT_TRUE(runtime().app().quitRequested());
}

TEST_F(MenuTest, SelectVehicleLoadsTheGarageBehindTheLoadingScreen) {
    prefs().setInt(GameKeys::FirstRun, 1);
    startMenu();
    menu->Select_Vehicle();
    // Checked before any frame runs: the loading screen is up at once, while the scene itself
    // changes a little later.
    EXPECT_EQ(shownScreens(), "Loading_Screen ");
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "Cars");
}

// Letters, digits and the marks . _ - ~ pass unchanged, while other characters become percent
// codes: a space is %20 and not a plus sign, and & is %26, since it would otherwise begin a new
// parameter. An address that already has a query gets the id after &, not a second question mark.
TEST(StorePageUrl, EncodesTheIdentifier) {
    EXPECT_EQ(storePageUrl("https://s/apps/details", "com.a_b-c~"),
              "https://s/apps/details?id=com.a_b-c~");
    EXPECT_EQ(storePageUrl("https://s/dev", "A&B Games/1"), "https://s/dev?id=A%26B%20Games%2F1");
    EXPECT_EQ(storePageUrl("https://s/dev?hl=en", "x"), "https://s/dev?hl=en&id=x");
}

}  // namespace
