#pragma once
// The one way the game changes scene: a frame task that requests the background load and
// waits a frame at a time until it is done. The scene that replaces the current one takes
// the task (and its controller) with it.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"

namespace platform {
class Engine;
}

/// The share of a load shown on a loading bar: the load's progress / 0.9, within 0..1
/// (engines report 0.9 for a load that is built and waiting to replace the scene).
float loadingBarFraction(const platform::LoadOperation& load);

/// The task behind every controller's LoadAsynchronously. `firstStep` runs first, in the
/// caller's frame (the driving scene switches to its loading screen there).
platform::Task loadSceneInBackground(platform::Engine& engine, std::string sceneName,
                                     std::function<void()> firstStep = {});

/// Shows the running load's progress on the Image of its own object, every frame.
class LoadingBar : public platform::Behaviour {
public:
    void update() override;
};
