#pragma once
// The headless game on a content folder, driven through the automation protocol as a QA
// script drives it: the vehicle's and the desktop's operations registered, every answer of
// ask() expected to be ok.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/DesktopAutomation.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"

namespace testing_support {

class AutomatedGame {
  public:
    /// Preferences in `data`'s store when given, else in memory.
    explicit AutomatedGame(const std::optional<std::filesystem::path>& data = std::nullopt,
                           const std::filesystem::path& content = KERBSIDE_CONTENT_DIR)
        : runtime_(optionsFor(data, content)), session_(runtime_) {
        kerbside::setupGame(runtime_.engine(), content);
        platform::registerVehicleAutomation(session_);
        kerbside::registerDesktopAutomation(session_);
    }

    /// The answer, the test failing when it is not ok.
    nlohmann::json ask(const nlohmann::json& request) {
        nlohmann::json answer = session_.handle(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " answered " << answer.dump();
        return answer;
    }
    /// The answer as it comes, ok or not.
    nlohmann::json tryAsk(const nlohmann::json& request) { return session_.handle(request); }

    /// Starts in the menu scene with the options screen open, as a player past the first run.
    void openOptionsFromMenu() {
        ask({{"op", "prefs.set"}, {"key", GameKeys::FirstRun}, {"int", 1}});
        ask({{"op", "start"}, {"scene", "Menu"}});
        ask({{"op", "frames"}, {"count", 2}});
        ask({{"op", "call"},
             {"target", "Menu.Change_Screen"},
             {"arg", "/Canvas/All_Screen/Setting_Screen"}});
        ask({{"op", "press"}, {"target", "Options.Open"}});
    }

    platform::Engine& engine() { return runtime_.engine(); }
    platform::Prefs& prefs() { return runtime_.prefs(); }
    platform::HeadlessRuntime& runtime() { return runtime_; }

  private:
    static platform::HeadlessOptions optionsFor(const std::optional<std::filesystem::path>& data,
                                                const std::filesystem::path& content) {
        platform::HeadlessOptions o;
        o.contentDirectory = content;
        o.dataDirectory = data;
        return o;
    }

    platform::HeadlessRuntime runtime_;
    platform::AutomationSession session_;
};

}  // namespace testing_support
