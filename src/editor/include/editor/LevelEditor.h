#pragma once
// The controller of the scene "Editor": the level editor. It shows the level being edited
// (the real pieces, built from the layout), the start, the bay and the route over it, and
// turns the palette's and the inspector's buttons, the mouse, the keys and automation
// calls into EditorModel changes. docs/editor.md describes the controls; every operation
// below is registered, so scripts reach it with `call` and the buttons with `press`.
//
// Operations with several numbers take them in one string, separated by spaces
// ("Place" "cone 2 10"; "Move" "0.5 -1").

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Translations.h"

namespace platform {
class GameObject;
class Text;
class TextField;
class TypeRegistry;
}  // namespace platform

class EditorSession;

namespace editor {
class EditorModel;
struct GroundPoint;
}  // namespace editor

class LevelEditor : public platform::Behaviour {
  public:
    // Set in the scene.
    platform::GameObject* camera = nullptr;
    platform::Text* titleText = nullptr;
    /// The fields the player types the title and the goal into (platform/core/TextField.h);
    /// they show the level's own while not being edited.
    platform::TextField* titleField = nullptr;
    platform::TextField* objectiveField = nullptr;
    platform::Text* infoText = nullptr;
    platform::Text* selectionText = nullptr;
    platform::Text* statusText = nullptr;
    platform::Text* checkText = nullptr;
    platform::Text* snapLabel = nullptr;
    platform::Text* toolText = nullptr;
    /// The panels over the editing area: a press on one is not a press on the level.
    std::vector<platform::GameObject*> panels;

    // Tools: a palette id places that piece where the level is clicked; "select" picks and
    // drags pieces (and boxes around them), "start", "bay" and "route" place those.
    void SelectTool(const std::string& tool);

    void Place(const std::string& kindXzHeading);
    void SelectPiece(int index);
    void AddToSelection(int index);
    void SelectBox(const std::string& x0z0x1z1);
    void SelectNone();
    void Move(const std::string& dxdz);
    void Nudge(const std::string& direction);  ///< "left", "right", "up", "down": one step
    void Rotate(float degrees);
    void Resize(const std::string& widthDepth);
    void Grow(const std::string& axisStep);  ///< "w 1", "d -0.5": the selection's size by a step
    void Duplicate();
    void Delete();

    void SetStart(const std::string& xzHeading);
    void SetBay(const std::string& xzHeading);
    void BaySize(const std::string& widthLength);
    /// The side the car drives into the bay from: "bottom", "top", "left", "right".
    void BayEntry(const std::string& side);
    void ParkGear(const std::string& gear);
    void AddWaypoint(const std::string& xzMark);
    void CycleWaypointMark(int index);
    void DeleteWaypoint(int index);
    void ClearRoute();

    void SetTitle(const std::string& title);
    void SetObjective(const std::string& objective);
    void SetReward(int cash);
    void RewardStep(int cash);
    void SetParTime(int seconds);
    void ParStep(int seconds);

    void Undo();
    void Redo();
    void ToggleSnap();
    void Pan(const std::string& dxdz);
    void Zoom(float factor);

    void New();
    /// A file name in the levels folder, or "builtin:N" for catalogue entry N (from 0).
    void Open(const std::string& name);
    /// Opens the next (+1) or previous (-1) of the built-in levels and the player's files.
    void OpenNeighbour(int step);
    void SetFileName(const std::string& name);
    void Save();
    void TestDrive();
    void Verify();
    void Back();

    // Read by scripts (registered as properties).
    std::string tool() const { return tool_; }
    std::string selectionList() const;
    /// The status bar's message, in English.
    std::string status() const { return status_.english(); }
    std::string savedFile() const { return savedFile_; }
    bool snapping() const;
    editor::EditorModel& model() const;
    EditorSession& session() const { return *session_; }

    void awake() override;
    void update() override;
    /// Leaving the scene (or the game closing) keeps the draft.
    void onDisable() override;

  private:
    friend void registerEditorTypes(platform::TypeRegistry& registry);

    // LevelEditorView.cpp: the level and the marks over it.
    void rebuildLayout();
    void rebuildOverlay();
    void refreshTexts();
    void placeCamera();
    // LevelEditorInput.cpp: mouse and keys.
    void readInput();
    void readKeys();
    void readPointer();
    bool pointerOverPanel(platform::Vec2 pixel) const;
    editor::GroundPoint toGround(platform::Vec2 pixel) const;
    void previewDrag(double dx, double dz);
    void clickGround(editor::GroundPoint at, bool add);

    /// The status bar's message: a format marked with tr() and its values.
    void setStatus(const char* format, std::vector<std::string> values = {});
    /// The level changed: rebuilds what shows it, and says `format` when given.
    void changed(const char* format = nullptr, std::vector<std::string> values = {});
    void pollCheck();
    /// Keeps the level on disk as a draft when it changed since the last one written.
    void flushDraft();

    /// The least time between two drafts written while the player keeps editing.
    static constexpr std::chrono::milliseconds kDraftPause{1000};
    bool draftDue_ = false;
    std::chrono::steady_clock::time_point lastDraftWrite_{};
    std::string draftWritten_;  // the level's saved text as the draft on disk holds it

    EditorSession* session_ = nullptr;
    std::string tool_ = "select";
    platform::Message status_;
    std::string savedFile_;
    platform::GameObject* layoutRoot_ = nullptr;
    platform::GameObject* overlayRoot_ = nullptr;
    bool layoutDirty_ = true;
    bool overlayDirty_ = true;
    bool verified_ = false;  // the level's verified mark holds, as of the last change
    bool verifiedDirty_ = true;

    // Input between frames.
    std::set<std::string> keysBefore_;
    bool pointerDown_ = false;
    bool rightDown_ = false;
    bool dragging_ = false;
    bool boxing_ = false;
    platform::Vec2 pressPixel_{};
    platform::Vec2 lastPixel_{};
    double pressX_ = 0.0;
    double pressZ_ = 0.0;
    double dragX_ = 0.0;
    double dragZ_ = 0.0;
};
