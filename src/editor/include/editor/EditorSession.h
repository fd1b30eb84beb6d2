#pragma once
// What the editor keeps while the player test-drives a level or visits the menu: the
// level with its undo history and selection, the file it is saved as, the view and the
// last check. It lives on a persistent object (`/EditorSession`), so a scene change does
// not take it away; the Editor scene's LevelEditor picks it up when it wakes.

#include <memory>
#include <optional>
#include <string>

#include "editor/EditorModel.h"
#include "editor/LevelCheck.h"
#include "platform/core/Component.h"
#include "platform/core/Translations.h"

namespace platform {
class Engine;
}

class EditorSession : public platform::Behaviour {
  public:
    /// The running game's session, made (on a persistent root object) the first time.
    static EditorSession& of(platform::Engine& engine);

    /// The level being edited; made from the content's palette on first use.
    std::unique_ptr<editor::EditorModel> model;
    /// The file name the level is saved under in the levels folder ("my-level.json").
    std::string fileName;
    /// The player chose the file (opened it or named it); otherwise saving names it after
    /// the level's title.
    bool fileNameChosen = false;
    /// What was opened last ("builtin:3" or a file name), where the next and previous level
    /// step from; empty for a new level.
    std::string openedFrom;
    /// The view: the ground point at the centre of the editing area and metres shown high.
    double viewX = 0.0;
    double viewZ = 12.0;
    double viewHeight = 48.0;
    /// The level handed to the test-drive scene: the saved form of the level at the press.
    std::optional<editor::Json> testDrive;
    /// The check running now, and what the last one found.
    std::unique_ptr<editor::LevelCheck> check;
    /// The hash of the level the running check drives.
    std::string checkHash;
    std::string checkState;         ///< "", "running", "won", "failed"
    platform::Message checkReport;  ///< the sentence the status bar shows for it
};
