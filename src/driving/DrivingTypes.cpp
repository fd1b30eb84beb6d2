#include "driving/AddForce.h"
#include "driving/FuelRefill.h"
#include "driving/GameManager.h"
#include "driving/LevelComplete.h"
#include "driving/LevelFail.h"
#include "driving/DrivingTypes.h"
#include "platform/core/Assets.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"
#include "vehicle/VehicleRegistry.h"

void registerDrivingTypes(platform::TypeRegistry& r) {
    r.add<GameManager>("GameManager")
        .field("_VehicleRegistry", &GameManager::_VehicleRegistry)
        .field("All_Player_Cars", &GameManager::All_Player_Cars)
        .field("LastCarSelectionIndex", &GameManager::LastCarSelectionIndex)
        .field("LastLevelSelectedIndex", &GameManager::LastLevelSelectedIndex)
        .field("All_Game_Levels", &GameManager::All_Game_Levels)
        .field("EndPoint", &GameManager::EndPoint)
        .field("_levelComplete", &GameManager::_levelComplete)
        .field("CarFuel", &GameManager::CarFuel)
        .field("AllUiScreens", &GameManager::AllUiScreens)
        .field("LevelObjective", &GameManager::LevelObjective)
        .field("LevelCashReward", &GameManager::LevelCashReward)
        .field("_levelCompleted", &GameManager::_levelCompleted)
        .field("_levelFailed", &GameManager::_levelFailed)
        .field("LevelCompleteScreenCachText", &GameManager::LevelCompleteScreenCachText)
        .field("levelIndex", &GameManager::levelIndex)
        .field("_pauseButtonClicked", &GameManager::_pauseButtonClicked)
        .field("LevelNo", &GameManager::LevelNo)
        .field("GameControllerButtons", &GameManager::GameControllerButtons)
        .field("fuelAnimator", &GameManager::fuelAnimator)
        .field("playerLife", &GameManager::playerLife)
        .field("Plife", &GameManager::Plife)
        .field("ActivePlayerRefrance", &GameManager::ActivePlayerRefrance)
        .op("ChangeScreen", &GameManager::ChangeScreen)
        .op("SetupGameController", &GameManager::SetupGameController)
        .op("ChangeGameController", &GameManager::ChangeGameController)
        .op("ActivePlayerRefranceSetTrue", &GameManager::ActivePlayerRefranceSetTrue)
        .op("StartGame", &GameManager::StartGame)
        .op("PauseGame", &GameManager::PauseGame)
        .op("ResumeGame", &GameManager::ResumeGame)
        .op("StartEngine", &GameManager::StartEngine)
        .op("StopEngine", &GameManager::StopEngine)
        .op("Setting_Car_Parameters", &GameManager::Setting_Car_Parameters)
        .op("Level_Complete", &GameManager::Level_Complete)
        .op("Level_Fail", &GameManager::Level_Fail)
        .op("RewardPlayerWithCash", &GameManager::RewardPlayerWithCash)
        .op("NextLevel", &GameManager::NextLevel)
        .op("RestartLevel", &GameManager::RestartLevel)
        .op("GoToHomeScreen", &GameManager::GoToHomeScreen);
    r.add<LevelComplete>("LevelComplete")
        .field("LFTyer", &LevelComplete::LFTyer)
        .field("RFTyer", &LevelComplete::RFTyer)
        .field("LRTyer", &LevelComplete::LRTyer)
        .field("RRTyer", &LevelComplete::RRTyer)
        .field("levleComplete", &LevelComplete::levleComplete)
        .field("_VehicleRegistry", &LevelComplete::_VehicleRegistry)
        .op("VehicleIsInTheColider", &LevelComplete::VehicleIsInTheColider)
        .op("variableResat", &LevelComplete::variableResat);
    r.add<LevelFail>("LevelFail").field("Gm", &LevelFail::Gm).field("levleFail", &LevelFail::levleFail);
    r.add<AddForce>("AddForce").field("strength", &AddForce::strength);
    r.add<FuelRefill>("FuelRefill");
}
