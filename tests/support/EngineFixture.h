#pragma once
// A fresh headless engine per test: real physics, in-memory preferences and recording
// services. Tests build the few objects they need and step fixed frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRuntime.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineFixture()
        : logSink_([this](platform::log::Level level, std::string_view m) {
              if (level == platform::log::Level::Error) {
                  errors_.emplace_back(m);
              }
              messages_.emplace_back(m);
          }) {}

    // The engine goes before the test's own members: its objects' onDisable/onDestroy may
    // still touch them.
    void TearDown() override { runtime_.reset(); }

    platform::HeadlessRuntime& runtime() { return *runtime_; }
    platform::Engine& engine() { return runtime_->engine(); }
    platform::CallLog& calls() { return runtime_->calls(); }

    /// Runs n frames of dt seconds (unscaled).
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine().runFrame(dt);
        }
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void run(float seconds, float dt = kFrame) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) {
            engine().runFrame(dt);
        }
    }

    /// Log lines at error level seen so far (tests that expect errors assert on them).
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& messages() const { return messages_; }
    bool loggedError(const std::string& needle) const {
        for (const auto& e : errors_) {
            if (e.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<std::string> errors_;
    std::vector<std::string> messages_;
    platform::log::ScopedSink logSink_;
    std::unique_ptr<platform::HeadlessRuntime> runtime_ =
        std::make_unique<platform::HeadlessRuntime>();
};

}  // namespace testing_support
