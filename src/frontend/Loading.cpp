/*
 * Runs the opening sequence: splash, then a consent screen on the first run, then the load of
 * sceneToLoad. start applies saved settings and launches a task that waits three seconds and
 * checks FirstAdsRun. If that is set, the task goes straight on to loading; otherwise it stops at
 * the consent screen, and Accept or Decline continues from there through answerConsent.
 */
#include "frontend/Loading.h"

#include "data/GameKeys.h"
#include "data/SavedDisplay.h"
#include "data/SavedLanguage.h"
#include "data/SceneLoading.h"
#include "platform/core/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"

namespace {
void setActive(platform::GameObject* o, bool active) {
    if (o != nullptr) {
        o->setActive(active);
    }
}
}  // namespace

// All three go on together because later steps only switch the splash and consent screens off;
// Loading_Screen is what remains.
void Loading::awake() {
    setActive(Splash_Screen, true);
    setActive(GDPR_Screen, true);
    setActive(Loading_Screen, true);
}

void Loading::start() {
    engine().setTimeScale(1.0f);
    applySavedDisplay(engine());
    applySavedLanguage(engine());
    startTask(GDPR_Permission_Screen());
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayBackgroundMusic();
    }
}

platform::Task Loading::GDPR_Permission_Screen() {
    co_await platform::seconds(3.0f);
    setActive(Splash_Screen, false);
    // Time stays at 0 while the consent screen waits, and both ways onward set it back to 1.
    engine().setTimeScale(0.0f);
    if (engine().prefs().getInt(GameKeys::FirstAdsRun, 0) != 0) {
        if (AdvertisementManager::instance != nullptr) {
            AdvertisementManager::instance->ApplyPersonalisedAdsChoice();
        }
        if (!engine().ads().isInitialized()) {
            engine().ads().initialize();
        }
        engine().setTimeScale(1.0f);
        setActive(GDPR_Screen, false);
        startTask(LoadScene(sceneToLoad));
    } else {
        engine().prefs().setInt(GameKeys::FirstAdsRun, 1);
        setActive(GDPR_Screen, true);
    }
}

void Loading::Accept() {
    // Consent is granted before answerConsent, which may initialize the ads.
    engine().ads().grantConsent();
    answerConsent(true);
}

void Loading::Decline() {
    answerConsent(false);
}

void Loading::answerConsent(bool accepted) {
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ChoosePersonalisedAds(accepted);
    }
    if (!engine().ads().isInitialized()) {
        engine().ads().initialize();
    }
    engine().setTimeScale(1.0f);
    setActive(GDPR_Screen, false);
    startTask(LoadScene(sceneToLoad));
}

void Loading::Privacy() {
    engine().app().openURL(engine().settings().privacyUrl);
}

// The name is taken by value because the coroutine resumes seconds later, when a reference to the
// caller's string might no longer hold.
platform::Task Loading::LoadScene(std::string sceneName) {
    co_await platform::seconds(3.0f);
    startTask(LoadAsynchronously(std::move(sceneName)));
}

platform::Task Loading::LoadAsynchronously(std::string sceneName) {
    return loadSceneInBackground(engine(), std::move(sceneName));
}
