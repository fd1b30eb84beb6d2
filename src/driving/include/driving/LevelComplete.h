#pragma once
// The parking zone: one flag per wheel of the car, and the report that the goal is met
// when all four wheels are inside the zone, the car's gear is in neutral and the car stands
// (below 1 km/h, so rolling through the bay in neutral does not park it). The report
// is evaluated once per physics step for each collider that stays inside, so it keeps its
// last value while nothing is inside.

#include "platform/core/Component.h"

namespace platform {
class VehicleRegistry;
}

class LevelComplete : public platform::Behaviour {
public:
    bool LFTyer = false;  // private working flags: a collider with that tag is inside
    bool RFTyer = false;
    bool LRTyer = false;
    bool RRTyer = false;
    bool levleComplete = false;
    platform::VehicleRegistry* _VehicleRegistry = nullptr;

    void VehicleIsInTheColider();
    /// Clears the four wheel flags; the report keeps its value.
    void variableResat();

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;

private:
    void setWheelFlags(const platform::GameObject& collider, bool inside);
};
