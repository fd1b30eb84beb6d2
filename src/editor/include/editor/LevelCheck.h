#pragma once
// The editor's check that a level can be won: the autopilot drives it along its route,
// away from the editor, and reports. The editor only knows this interface; the app, which
// holds the autopilot, installs the way checks run (a headless child process of the game,
// see app/LevelCheckProcess.h), so the editor stays responsive while one runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace editor {

/// What a check found.
struct LevelCheckResult {
    bool won = false;
    double seconds = 0.0;  ///< game seconds from the start button to the win (or the end)
    double fuelLeft = 0.0;
    double life = 0.0;
    /// Empty when won; otherwise where the car was and what stopped it.
    std::string failure;
};

/// One running check.
class LevelCheck {
  public:
    virtual ~LevelCheck() = default;
    /// Called every frame; the result once the check is over, nothing while it runs.
    /// Never blocks.
    virtual std::optional<LevelCheckResult> poll() = 0;
};

/// Starts a check of a level (the text of one level entry), driven with car `car`.
using LevelCheckStarter =
    std::function<std::unique_ptr<LevelCheck>(const std::string& levelText, int car)>;

/// Installs how checks run; without one the editor reports that it cannot check.
void setLevelCheckStarter(LevelCheckStarter starter);
const LevelCheckStarter& levelCheckStarter();

}  // namespace editor
