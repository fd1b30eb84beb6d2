#pragma once
// A fresh headless engine over a content folder of the test's own (made before the test,
// removed after it), for tests that write scene, prefab and catalogue files and load them
// the way the engine's scene load does.

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace testing_support {

class ContentFixture : public EngineFixture {
  protected:
    /// The label scenes built from text are reported under.
    static constexpr const char* kLabel = "scenes/Test.json";

    void SetUp() override {
        std::random_device random;
        content_ = std::filesystem::temp_directory_path() /
                   ("kerbside-content-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(content_);
        engine().setContentDirectory(content_);
    }
    void TearDown() override {
        std::filesystem::remove_all(content_);
        EngineFixture::TearDown();
    }

    /// Writes a file of the content folder, making the folders on its way.
    void writeContent(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = content_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    /// Builds inside staging the way the engine's scene load does: commit on success,
    /// abort on any exception.
    void stage(const std::function<void()>& build) {
        engine().beginStaging();
        try {
            build();
        } catch (...) {
            engine().abortStaging();
            throw;
        }
        engine().commitStaging();
    }
    void load(const std::string& text) {
        stage([&] { platform::SceneLoader::buildFromText(engine(), text, kLabel); });
    }
    /// The ContentError's message, or "" when the scene loads.
    std::string loadError(const std::string& text) {
        try {
            load(text);
        } catch (const platform::ContentError& e) {
            return e.what();
        }
        return "";
    }

    platform::GameObject& at(const std::string& path) {
        if (platform::GameObject* o = engine().findByPath(path)) {
            return *o;
        }
        throw std::runtime_error("no object at " + path);
    }
    template <class T>
    T& component(const std::string& path) {
        if (T* c = at(path).template getComponent<T>()) {
            return *c;
        }
        throw std::runtime_error("no such component on " + path);
    }

    const std::filesystem::path& contentDir() const { return content_; }

  private:
    std::filesystem::path content_;
};

}  // namespace testing_support
