#include "data/SceneLoading.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Ui.h"

float loadingBarFraction(const platform::LoadOperation& load) {
    return std::clamp(load.progress() / 0.9f, 0.0f, 1.0f);
}

platform::Task loadSceneInBackground(platform::Engine& engine, std::string sceneName,
                                     std::function<void()> firstStep) {
    if (firstStep) {
        firstStep();
    }
    const std::shared_ptr<platform::LoadOperation> load = engine.loadSceneAsync(sceneName);
    while (!load->isDone()) {
        co_await platform::nextFrame();
    }
}

void LoadingBar::update() {
    auto* image = gameObject().getComponent<platform::Image>();
    const auto load = engine().pendingLoad();
    if (image != nullptr) {
        image->setFill(load ? loadingBarFraction(*load) : 0.0f);
    }
}
