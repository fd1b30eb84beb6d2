#pragma once
// The ghost of the level's best run: a translucent car with no body or collider (so it hits
// nothing and the parking zone never counts it) that drives the best run's poses beside the
// player, on the same game clock from the level's first frame. It shows only when the level
// has a best run on its current layout and the ShowGhosts saved key is on (a missing key
// counts as on); ToggleGhosts switches the key.

#include "platform/core/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class AttemptRecorder;

class GhostCar : public platform::Behaviour {
  public:
    /// Holds the best run, loaded when the level began.
    AttemptRecorder* recorder = nullptr;
    /// The translucent car, shown and posed while the ghost drives.
    platform::GameObject* look = nullptr;
    /// Says whether ghosts are on, when set.
    platform::Text* label = nullptr;

    // --- Read by scripts ----------------------------------------------------------------------
    bool ghostsOn = true;
    bool ghostShown = false;
    /// Game seconds into the best run the ghost stands at.
    float ghostTime = 0.0f;
    /// The best run's length, 0 without one.
    float ghostSeconds = 0.0f;

    void ToggleGhosts();

    void start() override;
    void update() override;

  private:
    void showLabel();
    double startedAt_ = 0.0;
};
