#pragma once
// A complete headless engine: recording services, a preferences store and the engine,
// wired together. Tests, benchmarks, the automation driver and the headless game all start
// from one of these, so they run exactly the same core.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/RecordingServices.h"

namespace platform {

struct HeadlessOptions {
    /// With a data directory, preferences live in its SQLite store; without, in memory.
    std::optional<std::filesystem::path> dataDirectory;
    std::uint64_t seed = 0x5eed;
    std::string applicationId = "com.kerbside.game";
    /// Content folder for scene files; empty for tests that build scenes in code.
    std::filesystem::path contentDirectory;
};

class HeadlessRuntime {
  public:
    explicit HeadlessRuntime(HeadlessOptions options = {});
    ~HeadlessRuntime();
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    Engine& engine() { return *engine_; }
    CallLog& calls() { return calls_; }
    Prefs& prefs() { return *prefs_; }
    RecordingSoundService& sound() { return sound_; }
    RecordingAdService& ads() { return ads_; }
    RecordingApplication& app() { return app_; }

  private:
    CallLog calls_;
    std::unique_ptr<Prefs> prefs_;
    RecordingSoundService sound_{calls_};
    RecordingAdService ads_{calls_};
    RecordingApplication app_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform
