/*
 * Loads a scene over several frames and, if that fails, tries scenes to go back to while telling
 * the player why. The coroutine polls its load once a frame. LoadingBar shows the progress
 * separately, from the engine's pending load or the progress callback, so neither needs to know
 * the other.
 */
#include "data/SceneLoading.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

float loadingBarFraction(const platform::LoadOperation& load) {
    return std::clamp(load.progress(), 0.0f, 1.0f);
}

namespace {

platform::Message problemWith(const platform::LoadOperation& load) {
    return {platform::tr("Could not load %1$s: %2$s"), {load.sceneName(), load.error()}};
}

// Where a player goes back to when `failed` could not be loaded from `cameFrom`, in order.
std::vector<std::string> waysBack(platform::Engine& engine, const std::string& cameFrom,
                                  const std::string& failed) {
    std::vector<std::string> out;
    // Coming from A when B failed gives A, then kFallbackScene; if A is the first scene, only
    // kFallbackScene is left. No scene is listed twice, nor the one that has just failed.
    if (!cameFrom.empty() && cameFrom != failed && cameFrom != engine.scenes().firstScene()) {
        out.push_back(cameFrom);
    }
    if (kFallbackScene != failed && kFallbackScene != cameFrom) {
        out.emplace_back(kFallbackScene);
    }
    return out;
}

}  // namespace

// sceneName and firstStep are taken by value because the coroutine can outlive the caller's
// arguments once it waits; the engine is a reference and must outlive the task.
platform::Task loadSceneInBackground(platform::Engine& engine, std::string sceneName,
                                     std::function<void()> firstStep) {
    if (firstStep) {
        firstStep();
    }
    // Read before the load starts, since a finished load changes the active scene.
    const std::string cameFrom = engine.activeSceneName();
    std::shared_ptr<platform::LoadOperation> load = engine.loadSceneAsync(sceneName);
    while (!load->isDone()) {
        co_await platform::nextFrame();
    }
    if (!load->failed()) {
        co_return;
    }
    // Messages pile up, so a failed way back adds its line to the original problem instead of
    // hiding it.
    std::vector<platform::Message> problem{problemWith(*load)};
    engine.showMessage(problem, kLoadProblemSeconds);
    for (const std::string& back : waysBack(engine, cameFrom, sceneName)) {
        load = engine.loadSceneAsync(back);
        while (!load->isDone()) {
            co_await platform::nextFrame();
        }
        if (!load->failed()) {
            co_return;
        }
        problem.push_back(problemWith(*load));
        engine.showMessage(problem, kLoadProblemSeconds);
    }
    // Stuck behind the loading screen: the player must go on seeing why.
    engine.showMessage(problem, std::numeric_limits<float>::infinity());
}

void LoadingBar::update() {
    const auto load = engine().pendingLoad();
    // With no load pending the bar is empty.
    show(load ? loadingBarFraction(*load) : 0.0f);
}

void LoadingBar::onSceneLoadProgress(const platform::LoadOperation& load) {
    show(loadingBarFraction(load));
}

void LoadingBar::show(float fraction) {
    if (auto* image = gameObject().getComponent<platform::Image>()) {
        image->setFill(fraction);
    }
}
