#pragma once
// What the desktop backend adds to the automation driver: the "screenshot" operation,
// which draws the current frame with the desktop renderer (software, no display needed).

namespace platform {
class AutomationSession;
}

namespace kerbside {

void registerDesktopAutomation(platform::AutomationSession& session);

}  // namespace kerbside
