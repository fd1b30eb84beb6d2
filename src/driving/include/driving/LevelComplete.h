#pragma once
// The parking zone: one flag per wheel of the car, and the report that the goal is met
// when all four wheels are inside the zone, the car's gear is in neutral and the car stands
// (below 1 km/h, so rolling through the bay in neutral does not park it). The report
// is evaluated once per physics step for each collider that stays inside, so it keeps its
// last value while nothing is inside.

#include "platform/core/Component.h"

namespace platform {
class TypeRegistry;
class VehicleRegistry;
}  // namespace platform

class LevelComplete : public platform::Behaviour {
  public:
    bool levleComplete = false;
    platform::VehicleRegistry* _VehicleRegistry = nullptr;

    void VehicleIsInTheColider();
    /// Clears the four wheel flags; the report keeps its value.
    void variableResat();
    /// True while a collider of each of the four wheel tags is inside.
    bool allWheelsInside() const { return LFTyer && RFTyer && LRTyer && RRTyer; }

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;

  private:
    friend void registerDrivingTypes(platform::TypeRegistry& registry);

    // Working flags, registered by the same names: a collider with that tag is inside.
    bool LFTyer = false;
    bool RFTyer = false;
    bool LRTyer = false;
    bool RRTyer = false;

    void setWheelFlags(const platform::GameObject& collider, bool inside);
};
