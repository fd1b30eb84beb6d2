#pragma once
// The car and level-set catalogue holders of the "Cars" scene. Each registers itself when
// created, the latest created winning; neither survives a scene load.

#include <vector>

#include "data/CatalogueRecords.h"
#include "platform/core/Component.h"

class Cars_Information : public platform::Behaviour {
  public:
    static Cars_Information* instance;
    std::vector<CarInfo::Car_Info> allCarsInfo;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
};

class AllLevelSet : public platform::Behaviour {
  public:
    static AllLevelSet* instance;
    std::vector<SetInfo::Set_Info> allSetInfo;
    /// Parents of set objects made from the catalogue, one child per set: when all three are
    /// given, set k's record (after those written in allSetInfo) takes child k of each as
    /// its obj_01, obj_02 and obj_03.
    platform::GameObject* firstObjects = nullptr;
    platform::GameObject* secondObjects = nullptr;
    platform::GameObject* thirdObjects = nullptr;

    void awake() override;
    void onDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
};
