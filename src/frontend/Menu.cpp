/*
 * Drives the main menu: which screen is visible, the rating stars, the sound switch, cash display
 * and the jumps to other scenes or web pages. start applies saved preferences and picks the first
 * screen, after which buttons call the methods by way of Change_Screen or directly. Preferences
 * hold what must outlast the scene, while Current_Screen and rateUsStare live only in the
 * component. Ads and sound go through shared instances that may be absent, so they are checked
 * before use.
 */
#include "frontend/Menu.h"

#include <cstdio>

#include "data/ColourPalette.h"
#include "data/ControlModeIndex.h"
#include "data/GameKeys.h"
#include "data/SavedLanguage.h"
#include "data/SceneLoading.h"
#include "data/UserLevels.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"
#include "vehicle/VehicleControls.h"

namespace {
void setInteractable(platform::GameObject* o, bool interactable) {
    if (o == nullptr) {
        return;
    }
    if (auto* b = o->getComponent<platform::Button>()) {
        b->interactable = interactable;
    }
}
// The button of the state in force is the one that cannot be pressed; it is also the
// selected option, so it is drawn bright and the other plain.
void showChoice(platform::GameObject* chosen, platform::GameObject* other) {
    setInteractable(chosen, false);
    setInteractable(other, true);
    // Either button may be missing, so null entries are skipped here just as setInteractable does.
    for (platform::GameObject* o : {chosen, other}) {
        if (auto* b = o != nullptr ? o->getComponent<platform::Button>() : nullptr) {
            b->selected = o == chosen;
        }
    }
}
void setActive(platform::GameObject* o, bool active) {
    if (o != nullptr) {
        o->setActive(active);
    }
}
}  // namespace

// Percent-encodes value and appends it to base as the id parameter. The value "a b" becomes
// "a%20b", joined with "?id=" when base has no question mark yet and with "&id=" when it has one.
std::string storePageUrl(const std::string& base, const std::string& value) {
    std::string encoded;
    // Read as unsigned because a negative char would be widened to an int with leading FF digits,
    // and bytes of UTF-8 text above 127 would come out wrong.
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return base + (base.find('?') == std::string::npos ? "?" : "&") + "id=" + encoded;
}

void Menu::start() {
    engine().setTimeScale(1.0f);
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ShowBanner();
    }
    platform::Prefs& prefs = engine().prefs();
    applySavedColourPalette(prefs);
    // Levels of their own that players added or changed meanwhile show from here on.
    UserLevels::reload(engine());
    applySavedLanguage(engine());
    if (prefs.getInt(GameKeys::FirstRun, 0) != 0) {
        Change_Screen(Menu_Screen);
    } else {
        // Sets FirstRun, so the reward screen is the opening screen only once and later starts go
        // to Menu_Screen.
        SetGamePlayerDefaults();
        Change_Screen(Claim_Reward_Screen);
    }
    // A missing volume counts as 1, so sound shows as on until it has been switched off.
    const bool soundOn = prefs.getFloat(GameKeys::GlobalVolume, 1.0f) != 0.0f;
    showChoice(soundOn ? SoundOnButton : SoundOffButton, soundOn ? SoundOffButton : SoundOnButton);
    UpdateStars();
    if (prefs.getInt(GameKeys::ReviewIsGiven, 0) != 0) {
        setInteractable(RateUsButton, false);
    }
}

// Read from the preferences on every update, so cash changed by other code appears without a
// notification.
void Menu::update() {
    if (GameCash != nullptr) {
        GameCash->text = std::to_string(engine().prefs().getInt(GameKeys::GameCash, 10000));
    }
}

// Car 0 is marked as bought so that a new player owns one from the beginning.
void Menu::SetGamePlayerDefaults() {
    platform::Prefs& prefs = engine().prefs();
    prefs.setInt(GameKeys::FirstRun, 1);
    prefs.setInt(GameKeys::GameCash, 1000);
    prefs.setInt(GameKeys::CarBuyStatusKey(0), 1);
}

// Shows the child of All_Screen that has the same name as the given screen and hides the others.
// Null hides them all. Names are compared rather than pointers, so siblings sharing a name would
// appear together.
void Menu::Change_Screen(platform::GameObject* Screen_Name) {
    playButtonClick();
    Current_Screen = Screen_Name;
    if (All_Screen != nullptr) {
        for (int i = 0; i < All_Screen->childCount(); ++i) {
            platform::GameObject* child = All_Screen->child(i);
            child->setActive(Screen_Name != nullptr && child->name() == Screen_Name->name());
        }
    }
    // Tests the literal object name, so renaming that object in the scene would also stop the
    // interstitial.
    if (Current_Screen != nullptr && Current_Screen->name() == "Exit_Screen" &&
        AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ShowInterstitial();
    }
}

// From Menu_Screen this leads to Exit_Screen and from anywhere else to Menu_Screen, so two calls
// from the settings end at the exit prompt.
void Menu::Back() {
    if (Current_Screen != nullptr && Current_Screen == Menu_Screen) {
        Change_Screen(Exit_Screen);
    } else {
        Change_Screen(Menu_Screen);
    }
}

void Menu::Select_Vehicle() {
    Change_Screen(Loading_Screen);
    startTask(LoadAsynchronously("Cars"));
}

void Menu::Create_Level() {
    playButtonClick();
    Change_Screen(Loading_Screen);
    startTask(LoadAsynchronously("Editor"));
}

platform::Task Menu::LoadAsynchronously(std::string sceneName) {
    return loadSceneInBackground(engine(), std::move(sceneName));
}

void Menu::Privacy() {
    playButtonClick();
    engine().app().openURL(engine().settings().privacyUrl);
}

void Menu::RateUs() {
    playButtonClick();
    engine().app().openURL(storePageUrl(engine().settings().storeUrl, engine().app().identifier()));
}

void Menu::MoreGames() {
    playButtonClick();
    engine().app().openURL(
        storePageUrl(engine().settings().developerUrl, engine().settings().developerName));
}

void Menu::Exit_Game() {
    playButtonClick();
    engine().app().quit();
}

// Child k - 1 stands for star k. Sending 3 disables children 0 to 2 and leaves the other two as
// they were. rateUsStare is set first because UpdateStars chooses the button from it.
void Menu::SendStars(int no) {
    playButtonClick();
    rateUsStare = no;
    for (int k = 1; k <= 5; ++k) {
        if (k <= no && Rate_Us_All_Stars != nullptr) {
            setInteractable(Rate_Us_All_Stars->child(k - 1), false);
        }
    }
    UpdateStars();
}

// A rating of 1 to 3 shows the thanks button, 4 or 5 the one asking for a rating, and 0 neither. A
// value outside 0 to 5 leaves both as they are.
void Menu::UpdateStars() {
    if (rateUsStare == 0) {
        setActive(Rate_PleaseRateUs_Button, false);
        setActive(Rate_Thanks_Button, false);
    } else if (rateUsStare >= 1 && rateUsStare <= 3) {
        setActive(Rate_PleaseRateUs_Button, false);
        setActive(Rate_Thanks_Button, true);
    } else if (rateUsStare >= 4 && rateUsStare <= 5) {
        setActive(Rate_PleaseRateUs_Button, true);
        setActive(Rate_Thanks_Button, false);
    }
}

// Saved as well as applied, since start reads the key to keep the button disabled in later
// sessions.
void Menu::ReviewIsGiven() {
    engine().prefs().setInt(GameKeys::ReviewIsGiven, 1);
    setInteractable(RateUsButton, false);
}

void Menu::LastLevelSelectedIndex(int index) {
    playButtonClick();
    engine().prefs().setInt(GameKeys::LastLevelSelectedIndex, index);
}

void Menu::RewardedVideoForFreeCash() {
    playButtonClick();
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ShowRewardedVideo(
            AdvertisementManager::RewardType::FreeCash);
    }
}

void Menu::SoundOnButtonClicked() {
    playButtonClick();
    showChoice(SoundOnButton, SoundOffButton);
    // Stored before the audio controller is called, because that call is handed no volume.
    engine().prefs().setFloat(GameKeys::GlobalVolume, 1.0f);
    if (AudioController::instance != nullptr) {
        AudioController::instance->SettingGlobalSoundAndMusicVolume();
    }
}

void Menu::SoundOffButtonClicked() {
    playButtonClick();
    showChoice(SoundOffButton, SoundOnButton);
    engine().prefs().setFloat(GameKeys::GlobalVolume, 0.0f);
    if (AudioController::instance != nullptr) {
        AudioController::instance->SettingGlobalSoundAndMusicVolume();
    }
}

void Menu::SetColourBlindPalette(int on) {
    playButtonClick();
    chooseColourBlindPalette(engine().prefs(), on != 0);
}

// The index is saved for later and its control mode takes effect at once.
void Menu::ChangeGameController(int index) {
    playButtonClick();
    engine().prefs().setInt(GameKeys::GameController, index);
    platform::setMobileControlMode(mobileControlModeFor(index));
}
