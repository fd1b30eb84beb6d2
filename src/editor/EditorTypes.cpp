/*
 * Describes the editor's component types to the engine's type registry under string names.
 * LevelEditor gets three sorts of entry: fields bound to its members, properties worked out by a
 * lambda whenever they are read, and ops bound to its methods. The properties have getters alone
 * here, so changes go through the ops, while the getters read from the editor, its model and
 * document, or its session. The names are plain strings, separate from the C++ identifiers, so
 * renaming a member does not rename its entry.
 */
#include "editor/EditorTypes.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/TextField.h"

#include "editor/EditorModel.h"
#include "editor/EditorSession.h"
#include "editor/EditorTestDrive.h"
#include "editor/LevelEditor.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ui.h"

void registerEditorTypes(platform::TypeRegistry& r) {
    using E = LevelEditor;
    // Shared by the level detail properties below. The return type is spelled out so the lambda
    // yields a reference rather than a copy of the object. A const lookup with [] needs the key to
    // exist, which holds for documents built by fromJson, since it refuses a level without "info".
    auto info = [](const E& e) -> const editor::Json& {
        return e.model().document().entry()["info"];
    };
    // Counts are cast because the properties are registered as int while the model counts in
    // size_t. Level details fall back to an empty string or 0 when their key is absent. Two
    // getters do more than fetch a value: "verified" hashes the whole level again to compare it
    // with its mark, and "levelText" builds the full text that would be saved, with the layout
    // already moved onto the start.
    r.add<E>("LevelEditor")
        .field("camera", &E::camera)
        .field("titleText", &E::titleText)
        .field("infoText", &E::infoText)
        .field("titleField", &E::titleField)
        .field("objectiveField", &E::objectiveField)
        .field("selectionText", &E::selectionText)
        .field("statusText", &E::statusText)
        .field("checkText", &E::checkText)
        .field("snapLabel", &E::snapLabel)
        .field("toolText", &E::toolText)
        .field("panels", &E::panels)
        .property<std::string>("tool", [](const E& e) { return e.tool(); })
        .property<int>("pieceCount",
                       [](const E& e) { return static_cast<int>(e.model().pieceCount()); })
        .property<std::string>("selection", [](const E& e) { return e.selectionList(); })
        .property<int>("selectedCount",
                       [](const E& e) { return static_cast<int>(e.model().selection().size()); })
        .property<bool>("snap", [](const E& e) { return e.snapping(); })
        .property<int>("undoDepth",
                       [](const E& e) { return static_cast<int>(e.model().undoDepth()); })
        .property<int>("redoDepth",
                       [](const E& e) { return static_cast<int>(e.model().redoDepth()); })
        .property<std::string>("levelTitle",
                               [info](const E& e) { return info(e).value("levelTitle", ""); })
        .property<std::string>("levelObjective",
                               [info](const E& e) { return info(e).value("levelObjective", ""); })
        .property<int>("levelCashReward",
                       [info](const E& e) { return info(e).value("levelCashReward", 0); })
        .property<int>("parTime", [info](const E& e) { return info(e).value("parTime", 0); })
        .property<std::string>("parkGear", [](const E& e) { return e.model().parkGear(); })
        .property<std::string>("bay",
                               [](const E& e) {
                                   // Packs the pose into one string, x, z and heading in that
                                   // order with a space between, read from the bay's layout child.
                                   const auto b = e.model().bay();
                                   return editor::canonicalNumber(b.x) + " " +
                                          editor::canonicalNumber(b.z) + " " +
                                          editor::canonicalNumber(b.heading);
                               })
        .property<std::string>("start",
                               [](const E& e) {
                                   // The start is not part of the entry's JSON: the document keeps
                                   // it alongside and applies it when saving. Until then it can
                                   // differ from the origin while the layout's coordinates stay as
                                   // they were edited.
                                   const auto s = e.model().document().start();
                                   return editor::canonicalNumber(s.x) + " " +
                                          editor::canonicalNumber(s.z) + " " +
                                          editor::canonicalNumber(s.heading);
                               })
        .property<std::string>("route",
                               [](const E& e) {
                                   // Gives the waypoints as JSON text, marks included, in the
                                   // coordinates being edited rather than the saved ones. A level
                                   // without waypoints reads as an empty list.
                                   return editor::canonicalJson(e.model().document().entry().value(
                                       "waypoints", editor::Json::array()));
                               })
        .property<int>("waypointCount",
                       [](const E& e) { return static_cast<int>(e.model().waypointCount()); })
        .property<std::string>("fileName", [](const E& e) { return e.session().fileName; })
        .property<std::string>("savedFile", [](const E& e) { return e.savedFile(); })
        .property<std::string>("status", [](const E& e) { return e.status(); })
        .property<std::string>("checkState", [](const E& e) { return e.session().checkState; })
        .property<std::string>("checkReport",
                               [](const E& e) { return e.session().checkReport.english(); })
        .property<bool>("verified", [](const E& e) { return e.model().document().isVerified(); })
        .property<std::string>("levelText",
                               [](const E& e) { return e.model().document().savedText(); })
        .op("SelectTool", &E::SelectTool)
        .op("Place", &E::Place)
        .op("SelectPiece", &E::SelectPiece)
        .op("AddToSelection", &E::AddToSelection)
        .op("SelectBox", &E::SelectBox)
        .op("SelectNone", &E::SelectNone)
        .op("Move", &E::Move)
        .op("Nudge", &E::Nudge)
        .op("Rotate", &E::Rotate)
        .op("Resize", &E::Resize)
        .op("Grow", &E::Grow)
        .op("Duplicate", &E::Duplicate)
        .op("Delete", &E::Delete)
        .op("SetStart", &E::SetStart)
        .op("SetBay", &E::SetBay)
        .op("BaySize", &E::BaySize)
        .op("BayEntry", &E::BayEntry)
        .op("ParkGear", &E::ParkGear)
        .op("AddWaypoint", &E::AddWaypoint)
        .op("CycleWaypointMark", &E::CycleWaypointMark)
        .op("DeleteWaypoint", &E::DeleteWaypoint)
        .op("ClearRoute", &E::ClearRoute)
        .op("SetTitle", &E::SetTitle)
        .op("SetObjective", &E::SetObjective)
        .op("SetReward", &E::SetReward)
        .op("RewardStep", &E::RewardStep)
        .op("SetParTime", &E::SetParTime)
        .op("ParStep", &E::ParStep)
        .op("Undo", &E::Undo)
        .op("Redo", &E::Redo)
        .op("ToggleSnap", &E::ToggleSnap)
        .op("Pan", &E::Pan)
        .op("Zoom", &E::Zoom)
        .op("New", &E::New)
        .op("Open", &E::Open)
        .op("OpenNeighbour", &E::OpenNeighbour)
        .op("SetFileName", &E::SetFileName)
        .op("Save", &E::Save)
        .op("TestDrive", &E::TestDrive)
        .op("Verify", &E::Verify)
        .op("Back", &E::Back);
    // Registered by name alone; its file name and check results are exposed through LevelEditor's
    // properties above.
    r.add<EditorSession>("EditorSession");
    // "marked" becomes true only if start() found a game manager to mark as a replay.
    r.add<EditorTestDrive>("EditorTestDrive")
        .property<bool>("marked", [](const EditorTestDrive& t) { return t.marked(); })
        .op("BackToEditor", &EditorTestDrive::BackToEditor);
}
