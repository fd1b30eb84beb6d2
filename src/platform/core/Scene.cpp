/*
 * Maps scene names to their sources, a file or a builder function each; adding a name again
 * replaces its source, while first_ keeps the first non-empty name added.
 */
#include "platform/core/Scene.h"

namespace platform {

void SceneRegistry::addFile(std::string name, std::filesystem::path file) {
    if (first_.empty()) {
        first_ = name;
    }
    scenes_[std::move(name)] = SceneSource{std::move(file), {}};
}

void SceneRegistry::addBuilder(std::string name, std::function<void(Engine&)> build) {
    if (first_.empty()) {
        first_ = name;
    }
    scenes_[std::move(name)] = SceneSource{{}, std::move(build)};
}

const SceneSource* SceneRegistry::find(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

}  // namespace platform
