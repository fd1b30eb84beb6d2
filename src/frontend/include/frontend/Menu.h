#pragma once
// The main menu: banner, first-run defaults and the claim-reward screen, screen switching
// with an interstitial whenever the exit screen opens, sound on and off, the palette, the
// control mode, the five-star rating panel, the privacy and store links, the free-cash
// video, quitting, and the way on to the garage.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class GameObject;
class Text;
class TypeRegistry;
}  // namespace platform

class Menu : public platform::Behaviour {
  public:
    platform::GameObject* All_Screen = nullptr;
    platform::GameObject* Menu_Screen = nullptr;
    platform::GameObject* Setting_Screen = nullptr;
    platform::GameObject* Loading_Screen = nullptr;
    platform::GameObject* Exit_Screen = nullptr;
    platform::GameObject* Claim_Reward_Screen = nullptr;
    platform::Text* GameCash = nullptr;
    platform::GameObject* SoundOnButton = nullptr;
    platform::GameObject* SoundOffButton = nullptr;
    platform::GameObject* RateUsButton = nullptr;
    platform::GameObject* Rate_Us_All_Stars = nullptr;
    platform::GameObject* Rate_PleaseRateUs_Button = nullptr;
    platform::GameObject* Rate_Thanks_Button = nullptr;

    void Change_Screen(platform::GameObject* Screen_Name);
    void Back();
    void Select_Vehicle();
    /// The "Create" button: opens the level editor (scene "Editor").
    void Create_Level();
    void Privacy();
    void RateUs();
    void MoreGames();
    void Exit_Game();
    void SendStars(int no);
    void UpdateStars();
    void ReviewIsGiven();
    void LastLevelSelectedIndex(int index);
    void RewardedVideoForFreeCash();
    void SoundOnButtonClicked();
    void SoundOffButtonClicked();
    /// 1 shows the colour-blind-safe palette from now on, 0 the standard one; saved.
    void SetColourBlindPalette(int on);
    void ChangeGameController(int index);
    void SetGamePlayerDefaults();

    platform::Task LoadAsynchronously(std::string sceneName);

    void start() override;
    void update() override;

  private:
    friend void registerFrontendTypes(platform::TypeRegistry& registry);

    platform::GameObject* Current_Screen = nullptr;  // the screen last shown
    int rateUsStare = 0;                             // the stars chosen during this visit
};

/// The store page address: `base` with the query key `id` set to `value`, URL-encoded.
std::string storePageUrl(const std::string& base, const std::string& value);
