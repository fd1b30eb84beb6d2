#pragma once
// The level's clock: game seconds from the start button until the level is won or lost.
// It follows game time, so it stands still while the game is paused (time scale 0), and it
// does not run before the start button or after the outcome. The head-up display shows it
// next to the level's par time; the start screen shows the par time and the best time.
// GameManager starts it (StartGame) and stops it (Level_Complete, Level_Fail).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Text;
class TypeRegistry;
}  // namespace platform

class GameManager;

class LevelTimer : public platform::Behaviour {
  public:
    platform::Text* timeText = nullptr;      ///< HUD: "12.3 s"
    platform::Text* parText = nullptr;       ///< HUD: "par 20 s"
    platform::Text* startParText = nullptr;  ///< start screen: "Par 20 s · best 9.8 s"
    /// Colours of the HUD time within par and once past it.
    platform::Color withinParColor{1, 1, 1, 1};
    platform::Color pastParColor{1.0f, 0.55f, 0.25f, 1};

    void StartTimer();
    void StopTimer();

    /// Game seconds the level has run so far.
    float seconds() const { return static_cast<float>(elapsed_); }
    /// Counting now: started, not stopped, and the game not paused.
    bool running() const { return running_; }
    /// The played level's par time from the level catalogue, 0 when it has none.
    float parTime() const { return parTime_; }

    void start() override;
    void update() override;

  private:
    void showTime();

    double elapsed_ = 0.0;
    float parTime_ = 0.0f;
    bool started_ = false;
    bool stopped_ = false;
    bool running_ = false;
};
