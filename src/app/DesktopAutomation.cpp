/*
 * Gives an automation session a test of whether a control can be reached by a press, and an
 * operation that writes a screenshot. Both are lambdas that hold the session by reference and use
 * its engine when they are called, so the session must outlive them. Bad arguments and failed
 * writes leave the operation as AutomationError.
 */
#include "app/DesktopAutomation.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/automation/AutomationSession.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/desktop/Screenshot.h"

namespace kerbside {

namespace {

// A control is out of reach when a panel that takes every press lies over the middle of
// it, as a player's tap on the reference 1280 x 720 canvas would find.
std::string coveringPanel(platform::AutomationSession& session,
                          const platform::Component& control) {
    // Laid out anew for each check, so the answer fits the interface as it is at that moment.
    const auto nodes = platform::ui::layoutUi(session.engine(), 1280, 720);
    for (const auto& node : nodes) {
        if (node.object != &control.gameObject() || node.rect == nullptr) {
            continue;
        }
        const auto target =
            platform::ui::pressTargetAt(nodes, node.bounds.centerX(), node.bounds.centerY());
        // A node was hit but it carries no control: a bare panel takes the press. A hit on some
        // other control is not reported here.
        if (target.node >= 0 && target.control.empty()) {
            return "it lies under " +
                   session.pathOf(*nodes[static_cast<std::size_t>(target.node)].object);
        }
        return {};
    }
    // A control without a laid-out node also ends here, and the empty text means no objection.
    return {};
}

}  // namespace

void registerDesktopAutomation(platform::AutomationSession& session) {
    session.setReachCheck(
        [&session](const platform::Component& control) { return coveringPanel(session, control); });
    session.addOperation("screenshot", [&session](const nlohmann::json& r) -> nlohmann::json {
        session.checkStarted("screenshot");
        if (!r.contains("file") || !r["file"].is_string() || r["file"].get<std::string>().empty()) {
            throw platform::AutomationError("argument 'file' must be the path of the PNG to write");
        }
        const auto size = [&r](const char* key, int fallback) {
            if (!r.contains(key)) {
                return fallback;
            }
            // The type is tested first because get<int> throws the JSON library's own error on a
            // string. Both limits are allowed: 64 passes, 63 is refused.
            if (!r[key].is_number_integer() || r[key].get<int>() < 64 || r[key].get<int>() > 7680) {
                throw platform::AutomationError(
                    std::string("argument '") + key +
                    "' must be a whole number of pixels from 64 to 7680");
            }
            return r[key].get<int>();
        };
        const int width = size("width", 1280);
        const int height = size("height", 720);
        const std::filesystem::path file = r["file"].get<std::string>();
        std::string error;
        if (!platform::renderScreenshot(session.engine(), file, width, height, &error)) {
            throw platform::AutomationError("the screenshot could not be written: " + error);
        }
        return {{"file", file.string()}, {"width", width}, {"height", height}};
    });
}

}  // namespace kerbside
