/*
 * Binds string names to the frontend classes and their members, so a holder of the TypeRegistry
 * can work with them by name. An add call starts a chain in which plain data is tied to a member
 * pointer, computed values to a getter lambda and operations to a method. No component is created
 * here and no state is kept; the registry passed in receives the result. The strings stand apart
 * from the C++ identifiers, so renaming a member leaves its registered name unchanged.
 */
#include "frontend/FrontendTypes.h"
#include "ControlModeDisplay.h"
#include "frontend/CameraMove.h"
#include "frontend/Cars.h"
#include "frontend/LevelRangeText.h"
#include "frontend/LevelTileStars.h"
#include "frontend/Loading.h"
#include "frontend/Menu.h"
#include "frontend/Options.h"
#include "frontend/PrivacyChoices.h"
#include "frontend/StarCount.h"
#include "frontend/TileGrid.h"
#include "platform/core/Assets.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

// A member pointer needs the complete class, which is why each registered type has its header
// included above. The compiler checks the pointers but not the strings, so a changed string has to
// be changed by hand wherever it is used.
void registerFrontendTypes(platform::TypeRegistry& r) {
    r.add<TileGrid>("TileGrid")
        .field("columns", &TileGrid::columns)
        .field("rows", &TileGrid::rows)
        .field("gap", &TileGrid::gap)
        .field("activeOnly", &TileGrid::activeOnly)
        .field("tileWidth", &TileGrid::tileWidth)
        .op("Arrange", &TileGrid::Arrange);
    // firstLevel counts from zero, since awake adds 1 before showing it. awake is also where the
    // fields are read, so values set later do not alter the message. text may stay null; the Text
    // on the same object is then used.
    r.add<LevelRangeText>("LevelRangeText")
        .field("firstLevel", &LevelRangeText::firstLevel)
        .field("levelCount", &LevelRangeText::levelCount)
        .field("text", &LevelRangeText::text);
    // There are no fields to fill in: Refresh finds its tiles among the children of its own
    // object. Having it as an op lets the stars be redrawn after saved results change, beyond the
    // one call made by start.
    r.add<LevelTileStars>("LevelTileStars").op("Refresh", &LevelTileStars::Refresh);
    // stars and maxStars go through getters taking a const StarCount, so they are worked out when
    // read and come with no setter, unlike the three bound fields.
    r.add<StarCount>("StarCount")
        .field("firstLevel", &StarCount::firstLevel)
        .field("levelCount", &StarCount::levelCount)
        .field("text", &StarCount::text)
        .property<int>("stars", [](const StarCount& c) { return c.stars(); })
        .property<int>("maxStars", [](const StarCount& c) { return c.maxStars(); })
        .op("Refresh", &StarCount::Refresh);
    // sceneToLoad is exposed for reading only, while the three screens are ordinary fields. Accept
    // and Decline both end the consent step and start the scene load; Privacy just opens a page
    // and leaves the screen waiting.
    r.add<Loading>("Loading")
        .field("Splash_Screen", &Loading::Splash_Screen)
        .field("GDPR_Screen", &Loading::GDPR_Screen)
        .field("Loading_Screen", &Loading::Loading_Screen)
        .readOnlyField("sceneToLoad", &Loading::sceneToLoad)
        .op("Accept", &Loading::Accept)
        .op("Decline", &Loading::Decline)
        .op("Privacy", &Loading::Privacy);
    // Change_Screen matches by object name, so a screen given in these fields must be named like
    // its child under All_Screen to appear. A value put in Current_Screen beforehand is replaced
    // when start picks the first screen. rateUsStare at 0 means no rating yet, which keeps both
    // rating buttons hidden.
    r.add<Menu>("Menu")
        .field("All_Screen", &Menu::All_Screen)
        .field("Current_Screen", &Menu::Current_Screen)
        .field("Menu_Screen", &Menu::Menu_Screen)
        .field("Setting_Screen", &Menu::Setting_Screen)
        .field("Loading_Screen", &Menu::Loading_Screen)
        .field("Exit_Screen", &Menu::Exit_Screen)
        .field("Claim_Reward_Screen", &Menu::Claim_Reward_Screen)
        .field("GameCash", &Menu::GameCash)
        .field("SoundOnButton", &Menu::SoundOnButton)
        .field("SoundOffButton", &Menu::SoundOffButton)
        .field("RateUsButton", &Menu::RateUsButton)
        .field("Rate_Us_All_Stars", &Menu::Rate_Us_All_Stars)
        .field("Rate_PleaseRateUs_Button", &Menu::Rate_PleaseRateUs_Button)
        .field("Rate_Thanks_Button", &Menu::Rate_Thanks_Button)
        .field("rateUsStare", &Menu::rateUsStare)
        .op("Change_Screen", &Menu::Change_Screen)
        .op("Back", &Menu::Back)
        .op("Select_Vehicle", &Menu::Select_Vehicle)
        .op("Privacy", &Menu::Privacy)
        .op("RateUs", &Menu::RateUs)
        .op("MoreGames", &Menu::MoreGames)
        .op("Exit_Game", &Menu::Exit_Game)
        .op("SendStars", &Menu::SendStars)
        .op("UpdateStars", &Menu::UpdateStars)
        .op("ReviewIsGiven", &Menu::ReviewIsGiven)
        .op("LastLevelSelectedIndex", &Menu::LastLevelSelectedIndex)
        .op("RewardedVideoForFreeCash", &Menu::RewardedVideoForFreeCash)
        .op("SoundOnButtonClicked", &Menu::SoundOnButtonClicked)
        .op("SetColourBlindPalette", &Menu::SetColourBlindPalette)
        .op("SoundOffButtonClicked", &Menu::SoundOffButtonClicked)
        .op("ChangeGameController", &Menu::ChangeGameController);
    // The three shown values are read through const getters, so asking for them cannot assign to
    // the component's members directly. Their types are spelled out in the template argument: an
    // int, a string and a list of ints.
    r.add<Cars>("Cars")
        .field("Camera", &Cars::Camera)
        .field("All_Camera_Positions", &Cars::All_Camera_Positions)
        .field("All_Cars", &Cars::All_Cars)
        .field("LastCarSelectedIndex", &Cars::LastCarSelectedIndex)
        .field("_speed", &Cars::_speed)
        .field("_brake", &Cars::_brake)
        .field("_maxSpeed", &Cars::_maxSpeed)
        .field("_fuelCapacity", &Cars::_fuelCapacity)
        .field("Car_Select_Button", &Cars::Car_Select_Button)
        .field("Car_Buy_Button", &Cars::Car_Buy_Button)
        .field("Car_Price", &Cars::Car_Price)
        .field("Car_Lock_Icon", &Cars::Car_Lock_Icon)
        .field("Car_Selection_Screen", &Cars::Car_Selection_Screen)
        .field("Level_Selection_Screen", &Cars::Level_Selection_Screen)
        .field("Loading_Screen", &Cars::Loading_Screen)
        .field("Purchase_Success_Screen", &Cars::Purchase_Success_Screen)
        .field("Purchase_Fail_Screen", &Cars::Purchase_Fail_Screen)
        .field("All_Game_Levels", &Cars::All_Game_Levels)
        .field("GameCash", &Cars::GameCash)
        .field("LastLevelSetSelectedIndex", &Cars::LastLevelSetSelectedIndex)
        .field("lockImage", &Cars::lockImage)
        .field("levelSprite", &Cars::levelSprite)
        .field("Car_Name", &Cars::Car_Name)
        .field("carNames", &Cars::carNames)
        .property<int>("shownSetIndex", [](const Cars& c) { return c.shownSetIndex(); })
        .property<std::string>("shownSetTitle", [](const Cars& c) { return c.shownSetTitle(); })
        .property<std::vector<int>>("shownLevels", [](const Cars& c) { return c.shownLevels(); })
        .op("Next_CarSelection", &Cars::Next_CarSelection)
        .op("Previous_CarSelection", &Cars::Previous_CarSelection)
        .op("Car_Status_Update", &Cars::Car_Status_Update)
        .op("Buy_Car", &Cars::Buy_Car)
        .op("Close_Popup_Screen", &Cars::Close_Popup_Screen)
        .op("Select_Car", &Cars::Select_Car)
        .op("Back_To_Car_Selection_Screen", &Cars::Back_To_Car_Selection_Screen)
        .op("Go_To_Home_Screen", &Cars::Go_To_Home_Screen)
        .op("Next_Level_Selection", &Cars::Next_Level_Selection)
        .op("Previous_Level_Selection", &Cars::Previous_Level_Selection)
        .op("Select_Level_Index", &Cars::Select_Level_Index);
    // Registered by name alone, with no member reachable through the registry.
    r.add<ControlModeDisplay>("ControlModeDisplay");
    // Open, Accept, Decline and Close also occur as op names on other types here; the chain they
    // hang on tells them apart.
    r.add<PrivacyChoices>("PrivacyChoices")
        .field("Choices_Screen", &PrivacyChoices::Choices_Screen)
        .field("AcceptButton", &PrivacyChoices::AcceptButton)
        .field("DeclineButton", &PrivacyChoices::DeclineButton)
        .field("Current_Choice", &PrivacyChoices::Current_Choice)
        .op("Open", &PrivacyChoices::Open)
        .op("Accept", &PrivacyChoices::Accept)
        .op("Decline", &PrivacyChoices::Decline)
        .op("Close", &PrivacyChoices::Close);
    // VolumesChanged and UiScaleChanged take no value and read the slider fields themselves, so a
    // slider must be set here for its position to count. One op serves all three volume sliders.
    // The text and button fields may be null, in which case showValues passes over them.
    r.add<Options>("Options")
        .field("Options_Screen", &Options::Options_Screen)
        .field("MusicSlider", &Options::MusicSlider)
        .field("EffectsSlider", &Options::EffectsSlider)
        .field("InterfaceSlider", &Options::InterfaceSlider)
        .field("UiScaleSlider", &Options::UiScaleSlider)
        .field("MusicValue", &Options::MusicValue)
        .field("EffectsValue", &Options::EffectsValue)
        .field("InterfaceValue", &Options::InterfaceValue)
        .field("UiScaleValue", &Options::UiScaleValue)
        .field("WindowSizeValue", &Options::WindowSizeValue)
        .field("FullscreenButton", &Options::FullscreenButton)
        .field("VsyncButton", &Options::VsyncButton)
        .field("ParkingAidsButton", &Options::ParkingAidsButton)
        .field("GhostsButton", &Options::GhostsButton)
        .field("SoundOnButton", &Options::SoundOnButton)
        .field("SoundOffButton", &Options::SoundOffButton)
        .op("Refresh", &Options::Refresh)
        .op("Open", &Options::Open)
        .op("Close", &Options::Close)
        .op("VolumesChanged", &Options::VolumesChanged)
        .op("UiScaleChanged", &Options::UiScaleChanged)
        .op("ToggleFullscreen", &Options::ToggleFullscreen)
        .op("ToggleVsync", &Options::ToggleVsync)
        .op("NextWindowSize", &Options::NextWindowSize)
        .op("PreviousWindowSize", &Options::PreviousWindowSize)
        .op("ToggleParkingAids", &Options::ToggleParkingAids)
        .op("ToggleGhosts", &Options::ToggleGhosts)
        .op("ResetToDefaults", &Options::ResetToDefaults);
    r.add<CameraMove>("CameraMove")
        .op("MoveCameraToNextPosition", &CameraMove::MoveCameraToNextPosition);
}
