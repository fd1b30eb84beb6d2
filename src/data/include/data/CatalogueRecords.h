#pragma once
// The three catalogue records, plain values filled from content: a level's texts and
// reward, a car's four ratings and price, and the three objects that show a level set.

#include <string>

namespace platform {
class GameObject;
}

namespace Level {
struct LevelInformation {
    std::string levelNo;         // authored text; the driving scene labels levels by index
    std::string levelTitle;      // authored text, shown on the level button
    std::string levelObjective;  // shown in the driving scene
    int levelCashReward = 0;     // added to the cash when collected
    float parTime = 0.0f;        // s a win may take and still earn the time star; 0 = no par
};
}  // namespace Level

namespace CarInfo {
struct Car_Info {
    int carSpeed = 0;  // ratings: 10 fills a stat bar, each point adds a tenth in the drive
    int carBrake = 0;
    int carMaxSpeed = 0;
    int carFuelCapacity = 0;
    int carPrice = 0;  // in cash
};
}  // namespace CarInfo

namespace SetInfo {
struct Set_Info {
    platform::GameObject* obj_01 = nullptr;  // shown exactly while the set is selected
    platform::GameObject* obj_02 = nullptr;
    platform::GameObject* obj_03 = nullptr;
};
}  // namespace SetInfo
