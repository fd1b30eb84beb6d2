#pragma once
// The one way the game changes scene: a frame task that requests the background load and
// waits a frame at a time until it is done. The scene that replaces the current one takes
// the task (and its controller) with it.
//
// A load that fails (a broken or missing scene file) must not leave the player behind a
// loading screen: the task puts up a message naming the problem and loads, through the
// same request, the scene the player came from, or else the menu, for a working screen.
// The launch scene is never gone back to: it moves on by itself, so going back would only
// try the same load again. When no scene can be reached the message stays up.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"

namespace platform {
class Engine;
}

/// The share of a scene change shown on a loading bar, within 0..1: the load's progress,
/// so a load that is built and waiting to replace the scene (0.9) shows nearly full, as
/// one step, the swap, is still to come.
float loadingBarFraction(const platform::LoadOperation& load);

/// Seconds of real time the message about a failed load stays up once the player is back
/// on a working screen.
inline constexpr float kLoadProblemSeconds = 10.0f;

/// The scene a failed load falls back to after the one the player came from.
inline constexpr const char* kFallbackScene = "Menu";

/// The task behind every controller's LoadAsynchronously. `firstStep` runs first, in the
/// caller's frame (the driving scene switches to its loading screen there). On a failed
/// load it recovers as described above.
platform::Task loadSceneInBackground(platform::Engine& engine, std::string sceneName,
                                     std::function<void()> firstStep = {});

/// Shows the running load's progress on the Image of its own object, every frame and
/// again once the load is built, as the next scene replaces this one before another frame
/// of it is drawn.
class LoadingBar : public platform::Behaviour {
  public:
    void update() override;
    void onSceneLoadProgress(const platform::LoadOperation& load) override;

  private:
    void show(float fraction);
};
