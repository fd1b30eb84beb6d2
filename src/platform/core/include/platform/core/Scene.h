#pragma once
// Scenes by name, and the one request that changes the running scene.
//
// A load request is answered with a LoadOperation at once. The load runs over the next
// frames while the current scene keeps running: at the end of the first frame the scene
// is read and built off-stage (progress 0.9, as engines customarily report a load that
// waits for activation); at the end of the next frame it replaces every non-persistent
// object (progress 1, done). An unknown scene or a broken scene file is logged with the
// reason; that operation is done at once with failed() set and error() saying why, and the
// running scene stays.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Engine;

class LoadOperation {
  public:
    explicit LoadOperation(std::string scene) : scene_(std::move(scene)) {}
    const std::string& sceneName() const { return scene_; }
    bool isDone() const { return done_; }
    /// 0 when requested, 0.9 once built and waiting for activation, 1 when done.
    float progress() const { return progress_; }
    bool failed() const { return failed_; }
    /// Why the load failed, naming the scene file, the object and the field where the
    /// content is at fault; empty unless failed().
    const std::string& error() const { return error_; }

  private:
    friend class Engine;
    std::string scene_;
    std::string error_;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0.0f;
};

/// How a scene is made: read from a scene file, or built by code (tests, tools).
struct SceneSource {
    std::filesystem::path file;
    std::function<void(Engine&)> build;
};

class SceneRegistry {
  public:
    void addFile(std::string name, std::filesystem::path file);
    void addBuilder(std::string name, std::function<void(Engine&)> build);
    const SceneSource* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// The scene a launch starts in (the first one registered unless set).
    const std::string& firstScene() const { return first_; }
    void setFirstScene(std::string name) { first_ = std::move(name); }

  private:
    std::map<std::string, SceneSource, std::less<>> scenes_;
    std::string first_;
};

}  // namespace platform
