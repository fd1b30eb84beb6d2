#include "data/DataTypes.h"

#include "data/CatalogueHolders.h"
#include "data/GameData.h"
#include "data/SceneLoading.h"
#include "platform/core/Assets.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

void registerDataTypes(platform::TypeRegistry& r) {
    r.addRecord<Level::LevelInformation>("LevelInformation")
        .field("levelNo", &Level::LevelInformation::levelNo)
        .field("levelTitle", &Level::LevelInformation::levelTitle)
        .field("levelObjective", &Level::LevelInformation::levelObjective)
        .field("levelCashReward", &Level::LevelInformation::levelCashReward);
    r.addRecord<CarInfo::Car_Info>("Car_Info")
        .field("carSpeed", &CarInfo::Car_Info::carSpeed)
        .field("carBrake", &CarInfo::Car_Info::carBrake)
        .field("carMaxSpeed", &CarInfo::Car_Info::carMaxSpeed)
        .field("carFuelCapacity", &CarInfo::Car_Info::carFuelCapacity)
        .field("carPrice", &CarInfo::Car_Info::carPrice);
    r.addRecord<SetInfo::Set_Info>("Set_Info")
        .field("obj_01", &SetInfo::Set_Info::obj_01)
        .field("obj_02", &SetInfo::Set_Info::obj_02)
        .field("obj_03", &SetInfo::Set_Info::obj_03);

    r.add<GameData>("GameData").field("allLevelInformation", &GameData::allLevelInformation);
    r.add<Cars_Information>("Cars_Information").field("allCarsInfo", &Cars_Information::allCarsInfo);
    r.add<AllLevelSet>("AllLevelSet").field("allSetInfo", &AllLevelSet::allSetInfo);
    r.add<LoadingBar>("LoadingBar");
}
