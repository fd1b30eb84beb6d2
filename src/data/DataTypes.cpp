/*
 * Tells the type registry which records and behaviours content may hold, and binds each content
 * field name to a C++ member. The record types come first, then the behaviours whose lists hold
 * them, and last the source of the player's own levels. The strings are the keys written in
 * content, so renaming a member is harmless, while renaming its string breaks the files that use
 * it.
 */
#include "data/DataTypes.h"

#include "data/CatalogueHolders.h"
#include "data/GameData.h"
#include "data/SavedValues.h"
#include "data/SceneLoading.h"
#include "data/UserLevels.h"
#include "platform/core/Assets.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

void registerDataTypes(platform::TypeRegistry& r) {
    // The 0 to 3600 limit on parTime is also checked by hand in UserLevels.cpp, so the two must
    // change together.
    r.addRecord<Level::LevelInformation>("LevelInformation")
        .field("levelNo", &Level::LevelInformation::levelNo)
        .field("levelTitle", &Level::LevelInformation::levelTitle)
        .field("levelObjective", &Level::LevelInformation::levelObjective)
        .field("levelCashReward", &Level::LevelInformation::levelCashReward)
        // Seconds; 0 means the level has no par.
        .field("parTime", &Level::LevelInformation::parTime)
        .range(0, 3600);
    // The garage saves the ratings for the drive, which holds them to the same range.
    constexpr double kMaxRating = SavedFloats::kMaxRating;
    r.addRecord<CarInfo::Car_Info>("Car_Info")
        .field("carSpeed", &CarInfo::Car_Info::carSpeed)
        .range(0, kMaxRating)
        .field("carBrake", &CarInfo::Car_Info::carBrake)
        .range(0, kMaxRating)
        .field("carMaxSpeed", &CarInfo::Car_Info::carMaxSpeed)
        .range(0, kMaxRating)
        .field("carFuelCapacity", &CarInfo::Car_Info::carFuelCapacity)
        .range(0, kMaxRating)
        .field("carPrice", &CarInfo::Car_Info::carPrice);
    r.addRecord<SetInfo::Set_Info>("Set_Info")
        .field("obj_01", &SetInfo::Set_Info::obj_01)
        .field("obj_02", &SetInfo::Set_Info::obj_02)
        .field("obj_03", &SetInfo::Set_Info::obj_03);

    r.add<GameData>("GameData")
        .field("allLevelInformation", &GameData::allLevelInformation)
        .field("levelSetTitles", &GameData::levelSetTitles);
    r.add<Cars_Information>("Cars_Information")
        .field("allCarsInfo", &Cars_Information::allCarsInfo);
    r.add<AllLevelSet>("AllLevelSet")
        .field("allSetInfo", &AllLevelSet::allSetInfo)
        .field("firstObjects", &AllLevelSet::firstObjects)
        .field("secondObjects", &AllLevelSet::secondObjects)
        .field("thirdObjects", &AllLevelSet::thirdObjects);
    // Adds a catalogue source, not a type: the player's own levels join the levels catalogue
    // through it.
    UserLevels::registerWith(r);
    // Registered without fields, as its fill comes from the running load and not from content.
    r.add<LoadingBar>("LoadingBar");
}
