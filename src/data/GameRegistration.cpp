/*
 * Ties the names in scene files to C++ types and members. One call passes the same registry
 * through five functions, one per folder, and the data folder's function is defined here as well.
 * Each field pairs a string with a member pointer, so a member can be renamed freely while its
 * string stays the same.
 */
#include "GameRegistration.h"

#include "CatalogueHolders.h"
#include "GameData.h"
#include "SceneLoading.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/TypeRegistry.h"
#include "platform/Ui.h"

void registerGameBehaviours(platform::TypeRegistry& registry) {
    registerDataTypes(registry);
    registerServiceTypes(registry);
    registerDrivingTypes(registry);
    registerFrontendTypes(registry);
    registerPropTypes(registry);
}

void registerDataTypes(platform::TypeRegistry& r) {
    // The three records are the element types of the vectors that the holders below expose as
    // fields.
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
    // There is no field to fill, because the bar looks up the Image on its own object.
    r.add<LoadingBar>("LoadingBar");
}
