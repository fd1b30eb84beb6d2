/*
 * Lets the player change the ad consent answer and shows which answer is in force. Accept and
 * Decline both go through answer(), which passes the choice to AdvertisementManager, redraws and
 * then closes the screen. What is drawn is read from the preferences each time, since no copy of
 * the answer is held here.
 */
#include "frontend/PrivacyChoices.h"

#include "data/GameKeys.h"
#include "platform/core/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"

namespace {
void markSelected(platform::GameObject* o, bool selected) {
    // A missing object, or one without a Button, is passed over, so a scene may leave either
    // button out.
    if (auto* b = o != nullptr ? o->getComponent<platform::Button>() : nullptr) {
        b->selected = selected;
    }
}
void clickSound() {
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayUIButtonSound();
    }
}
}  // namespace

void PrivacyChoices::Open() {
    clickSound();
    showAnswer();
    if (Choices_Screen != nullptr) {
        Choices_Screen->setActive(true);
    }
}

void PrivacyChoices::Accept() {
    engine().ads().grantConsent();
    answer(true);
}

void PrivacyChoices::Decline() {
    answer(false);
}

void PrivacyChoices::Close() {
    clickSound();
    if (Choices_Screen != nullptr) {
        Choices_Screen->setActive(false);
    }
}

void PrivacyChoices::answer(bool accepted) {
    if (AdvertisementManager::instance != nullptr) {
        AdvertisementManager::instance->ChoosePersonalisedAds(accepted);
    }
    showAnswer();
    Close();
}

void PrivacyChoices::showAnswer() {
    platform::Prefs& prefs = engine().prefs();
    const bool answered = prefs.hasKey(GameKeys::PersonalisedAds);
    // An absent key reads as 0, just like a refusal. Only hasKey keeps an unanswered question from
    // marking the decline button.
    const bool accepted = prefs.getInt(GameKeys::PersonalisedAds, 0) != 0;
    markSelected(AcceptButton, answered && accepted);
    markSelected(DeclineButton, answered && !accepted);
    if (Current_Choice != nullptr) {
        Current_Choice->text = !answered
                                   ? platform::tr("Not answered yet: ads are not personalised.")
                               : accepted ? platform::tr("Now: ads that suit you.")
                                          : platform::tr("Now: ads not based on your data.");
    }
}
