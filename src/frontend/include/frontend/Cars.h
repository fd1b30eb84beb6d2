#pragma once
// The "Cars" scene's controller: the garage (step through the cars with a camera glide,
// stat bars, price, lock, buy and select) and the level selection (level sets that wrap,
// level buttons locked or open by the saved progress).
//
// Decisions: a saved car, set or level index outside its list (stale or edited saved data)
// counts as index 0; the level selection applies the saved level set when the scene opens,
// so the set shown is the set saved. The level grid shows the levels of the set shown only
// (the sets the level catalogue names, data/LevelSets.h); every level button keeps its
// lock state whichever set is shown. Players' own levels (data/UserLevels.h) are never
// locked.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace platform {
class GameObject;
class Image;
class Sprite;
class Text;
class TypeRegistry;
}  // namespace platform

class Cars : public platform::Behaviour {
  public:
    platform::GameObject* Camera = nullptr;
    platform::GameObject* All_Camera_Positions = nullptr;
    platform::GameObject* All_Cars = nullptr;
    platform::Image* _speed = nullptr;
    platform::Image* _brake = nullptr;
    platform::Image* _maxSpeed = nullptr;
    platform::Image* _fuelCapacity = nullptr;
    platform::GameObject* Car_Select_Button = nullptr;
    platform::GameObject* Car_Buy_Button = nullptr;
    platform::Text* Car_Price = nullptr;
    platform::GameObject* Car_Lock_Icon = nullptr;
    platform::GameObject* Car_Selection_Screen = nullptr;
    platform::GameObject* Level_Selection_Screen = nullptr;
    platform::GameObject* Loading_Screen = nullptr;
    platform::GameObject* Purchase_Success_Screen = nullptr;
    platform::GameObject* Purchase_Fail_Screen = nullptr;
    platform::GameObject* All_Game_Levels = nullptr;
    platform::Text* GameCash = nullptr;
    const platform::Sprite* levelSprite = nullptr;
    /// Shows the name of the car on show; the names come from the car catalogue.
    platform::Text* Car_Name = nullptr;
    std::vector<std::string> carNames;

    // Garage.
    void Next_CarSelection();
    void Previous_CarSelection();
    void Car_Status_Update();
    void Buy_Car();
    void Close_Popup_Screen();
    void Select_Car();
    void Back_To_Car_Selection_Screen();
    void Go_To_Home_Screen();

    // Level selection.
    void Next_Level_Selection();
    void Previous_Level_Selection();
    void Select_Level_Index(int index);

    platform::Task LoadAsynchronously(std::string sceneName);

    /// The set shown by the level selection (as the last set refresh applied it), its title
    /// and the level indices of the buttons it shows, for scripts.
    int shownSetIndex() const { return shownSet_; }
    std::string shownSetTitle() const;
    std::vector<int> shownLevels() const;

    void awake() override;
    void start() override;
    void update() override;

  private:
    friend void registerFrontendTypes(platform::TypeRegistry& registry);

    int LastCarSelectedIndex = 0;
    int LastLevelSetSelectedIndex = 0;
    platform::GameObject* lockImage = nullptr;  // the lock marker last updated
    int shownSet_ = 0;

    void LevelStatusUpdate();
    void LevelSetStatusUpdate();
    /// Shows the level buttons of set `shown` and hides the others.
    void showLevelsOfSet(int shown);
    /// After a set step: the keyboard focus goes to the first open level shown, unless it
    /// is on a set arrow.
    void focusFirstOpenLevelOfSet();
    int carCount() const;
    int savedCarIndex() const;
    void glideToCar(int index);
};
