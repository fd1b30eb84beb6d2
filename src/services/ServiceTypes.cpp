/*
 * Binds string names to members of the audio and advertising facades, so that code holding only a
 * name can reach a field or run an operation. One chain of calls per class pairs each string with
 * a member pointer; the reward type goes through lambdas instead, as an int in both directions.
 * The strings are the lookup keys: a C++ member can be renamed freely, but changing its string
 * breaks whatever refers to it.
 */
#include "services/ServiceTypes.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/TypeRegistry.h"
#include "services/AdvertisementManager.h"
#include "services/AudioController.h"

void registerServiceTypes(platform::TypeRegistry& r) {
    // The last hit and moment sounds are results of playing, not settings, so they are registered
    // read-only, unlike the clips.
    r.add<AudioController>("AudioController")
        .field("uiButtonClickAudioClip", &AudioController::uiButtonClickAudioClip)
        .field("backgroundMusicAudioClip", &AudioController::backgroundMusicAudioClip)
        .field("coneHitAudioClip", &AudioController::coneHitAudioClip)
        .field("barrierHitAudioClip", &AudioController::barrierHitAudioClip)
        .field("carHitAudioClip", &AudioController::carHitAudioClip)
        .readOnlyField("lastHitSound", &AudioController::lastHitSound)
        .field("levelWinAudioClip", &AudioController::levelWinAudioClip)
        .field("levelLoseAudioClip", &AudioController::levelLoseAudioClip)
        .field("fuelPickupAudioClip", &AudioController::fuelPickupAudioClip)
        .field("backgroundMusicPlaylist", &AudioController::backgroundMusicPlaylist)
        .readOnlyField("lastMomentSound", &AudioController::lastMomentSound)
        .op("PlayUIButtonSound", &AudioController::PlayUIButtonSound)
        .op("PlayBackgroundMusic", &AudioController::PlayBackgroundMusic)
        .op("PlayHitSound", &AudioController::PlayHitSound)
        .op("PlayMomentSound", &AudioController::PlayMomentSound)
        .op("SettingGlobalSoundAndMusicVolume", &AudioController::SettingGlobalSoundAndMusicVolume)
        .op("StopAllMusic", &AudioController::StopAllMusic)
        .op("PauseAllMusic", &AudioController::PauseAllMusic)
        .op("ResumeAllMusic", &AudioController::ResumeAllMusic)
        .op("ChangeVol", &AudioController::ChangeVol);
    // A scoped enum does not convert to int by itself, so the getter casts it.
    r.add<AdvertisementManager>("AdvertisementManager")
        .property<int>(
            "currentRewardType",
            [](const AdvertisementManager& m) { return static_cast<int>(m.currentRewardType); })
        .op("ShowBanner", &AdvertisementManager::ShowBanner)
        .op("HideBanner", &AdvertisementManager::HideBanner)
        .op("ShowInterstitial", &AdvertisementManager::ShowInterstitial)
        .op("ChoosePersonalisedAds", &AdvertisementManager::ChoosePersonalisedAds)
        .op("ApplyPersonalisedAdsChoice", &AdvertisementManager::ApplyPersonalisedAdsChoice)
        // Controls pass the reward type by its number (0 NoReward, 1 FreeCash, 2 DoubleReward).
        .op("ShowRewardedVideo", platform::ArgKind::Int,
            [](AdvertisementManager& m, const platform::OpArgument& a) {
                // A number other than 1 or 2 becomes NoReward, so 7 pays nothing instead of
                // turning into an enum value without a name.
                m.ShowRewardedVideo(a.i == 1   ? AdvertisementManager::RewardType::FreeCash
                                    : a.i == 2 ? AdvertisementManager::RewardType::DoubleReward
                                               : AdvertisementManager::RewardType::NoReward);
            });
}
