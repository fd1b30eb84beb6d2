// LevelEditor: the operations the buttons, the keys and scripts call.
#include "editor/LevelEditor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "data/GameKeys.h"
#include "data/SceneLoading.h"
#include "editor/EditorDraft.h"
#include "editor/EditorModel.h"
#include "editor/EditorSession.h"
#include "editor/TestDriveScene.h"
#include "editor/UserLevelFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"

namespace {

using platform::tr;

std::vector<double> numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> out;
    double v = 0.0;
    while (in >> v) {
        out.push_back(v);
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// "Two Cones" -> "two-cones.json".
std::string fileNameFor(const std::string& title) {
    std::string out;
    for (char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return (out.empty() ? std::string("level") : out) + ".json";
}

bool plainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

editor::EditorModel& LevelEditor::model() const {
    return *session_->model;
}

bool LevelEditor::snapping() const {
    return model().snapping();
}

void LevelEditor::awake() {
    session_ = &EditorSession::of(engine());
    setStatus(tr("Pick a piece on the left, then click the level to place it."));
    if (!session_->model) {
        editor::PiecePalette palette;
        try {
            palette = editor::PiecePalette::fromContent(engine().contentDirectory().string());
        } catch (const std::exception& problem) {
            platform::log::error(std::string("editor: ") + problem.what());
        }
        if (std::optional<editor::EditorDraft> draft = editor::readDraft(engine())) {
            session_->model = std::make_unique<editor::EditorModel>(std::move(palette),
                                                                    std::move(draft->document));
            session_->fileName = draft->fileName;
            session_->fileNameChosen = draft->fileNameChosen && plainFileName(draft->fileName);
            setStatus(
                tr("Back where you left off: the level you were editing when the game closed."));
        } else {
            session_->model = std::make_unique<editor::EditorModel>(std::move(palette));
        }
        if (!plainFileName(session_->fileName)) {
            session_->fileName =
                fileNameFor(model().document().entry()["info"].value("levelTitle", ""));
        }
    }
    draftWritten_ = model().document().savedText();
    // The editor is a still picture of the level: nothing moves, no physics steps.
    engine().setTimeScale(0.0f);
}

void LevelEditor::onDisable() {
    flushDraft();
}

void LevelEditor::setStatus(const char* format, std::vector<std::string> values) {
    status_ = {format, std::move(values)};
}

void LevelEditor::changed(const char* format, std::vector<std::string> values) {
    layoutDirty_ = true;
    verifiedDirty_ = true;
    overlayDirty_ = true;
    draftDue_ = true;
    if (format != nullptr) {
        setStatus(format, std::move(values));
    }
}

void LevelEditor::flushDraft() {
    draftDue_ = false;
    lastDraftWrite_ = std::chrono::steady_clock::now();
    if (session_ == nullptr || !session_->model) {
        return;
    }
    std::string text = model().document().savedText();
    if (text == draftWritten_) {
        return;
    }
    std::string error;
    if (!editor::writeDraft(
            engine(), {model().document(), session_->fileName, session_->fileNameChosen}, &error)) {
        platform::log::warning("editor: the draft could not be kept: " + error);
        return;
    }
    draftWritten_ = std::move(text);
}

std::string LevelEditor::selectionList() const {
    std::string out;
    for (std::size_t i : model().selection()) {
        out += (out.empty() ? "" : ",") + std::to_string(i);
    }
    return out;
}

void LevelEditor::SelectTool(const std::string& tool) {
    if (tool != "select" && tool != "start" && tool != "bay" && tool != "route" &&
        model().palette().find(tool) == nullptr) {
        setStatus(tr("There is no tool \"%s\"."), {tool});
        return;
    }
    tool_ = tool;
    overlayDirty_ = true;
    if (const auto* kind = model().palette().find(tool)) {
        // TRANSLATORS: %s is a piece of the palette ("Cone", "Kerb").
        setStatus(tr("Click the level to place a %s."), {kind->label});
    } else if (tool == "route") {
        setStatus(
            tr("Click to add route points; click a point to mark it R, shift-click to remove it."));
    } else if (tool == "start") {
        setStatus(tr("Click where the car starts; Q and E turn it."));
    } else if (tool == "bay") {
        setStatus(tr("Click where the bay goes; Q and E turn it."));
    } else {
        setStatus(
            tr("Click a piece to select it; shift adds; drag to move; drag a box to select many."));
    }
}

void LevelEditor::Place(const std::string& spec) {
    const auto w = words(spec);
    const auto n = numbers(spec.substr(std::min(spec.size(), spec.find(' ') + 1)));
    if (w.size() < 3 || n.size() < 2) {
        setStatus(tr("Place needs a piece and a point: %s."), {"\"cone 2 10\""});
        return;
    }
    if (model().place(w[0], n[0], n[1], n.size() > 2 ? n[2] : 0.0) < 0) {
        setStatus(tr("There is no piece \"%s\"."), {w[0]});
        return;
    }
    // TRANSLATORS: %s is a piece of the palette ("Cone", "Kerb").
    changed(tr("Placed a %s."), {model().palette().find(w[0])->label});
}

void LevelEditor::SelectPiece(int index) {
    model().select(static_cast<std::size_t>(std::max(index, 0)), false);
    if (index < 0) {
        model().selectNone();
    }
    overlayDirty_ = true;
}

void LevelEditor::AddToSelection(int index) {
    if (index >= 0) {
        model().select(static_cast<std::size_t>(index), true);
    }
    overlayDirty_ = true;
}

void LevelEditor::SelectBox(const std::string& box) {
    const auto n = numbers(box);
    if (n.size() == 4) {
        model().selectBox({n[0], n[1]}, {n[2], n[3]}, false);
    }
    overlayDirty_ = true;
}

void LevelEditor::SelectNone() {
    model().selectNone();
    overlayDirty_ = true;
}

void LevelEditor::Move(const std::string& offset) {
    const auto n = numbers(offset);
    if (n.size() == 2) {
        model().moveSelection(n[0], n[1]);
        changed();
    }
}

void LevelEditor::Nudge(const std::string& direction) {
    const double step = snapping() ? editor::kSnapMetres : 0.1;
    const double dx = direction == "left" ? -step : direction == "right" ? step : 0.0;
    const double dz = direction == "down" ? -step : direction == "up" ? step : 0.0;
    if (dx != 0.0 || dz != 0.0) {
        model().moveSelection(dx, dz);
        changed();
    }
}

void LevelEditor::Rotate(float degrees) {
    if (tool_ == "start") {
        auto pose = model().document().start();
        pose.heading += degrees;
        model().setStart(pose);
    } else if (tool_ == "bay") {
        auto pose = model().bay();
        pose.heading += degrees;
        model().setBay(pose);
    } else {
        model().rotateSelection(degrees);
    }
    changed();
}

void LevelEditor::Resize(const std::string& size) {
    const auto n = numbers(size);
    if (n.size() == 2) {
        model().resizeSelection(n[0], n[1]);
        changed();
    }
}

void LevelEditor::Grow(const std::string& axisStep) {
    const auto w = words(axisStep);
    const auto& sel = model().selection();
    if (w.size() != 2 || sel.empty()) {
        return;
    }
    const double step = std::atof(w[1].c_str());
    const auto v = model().view(*sel.begin());
    if (!v.resizable) {
        setStatus(tr("That piece has a fixed size."));
        return;
    }
    model().resizeSelection(v.width + (w[0] == "w" ? step : 0.0),
                            v.depth + (w[0] == "d" ? step : 0.0));
    changed();
}

void LevelEditor::Duplicate() {
    model().duplicateSelection();
    changed(tr("Duplicated."));
}

void LevelEditor::Delete() {
    model().deleteSelection();
    changed(tr("Deleted."));
}

void LevelEditor::SetStart(const std::string& pose) {
    const auto n = numbers(pose);
    if (n.size() >= 2) {
        model().setStart({n[0], n[1], n.size() > 2 ? n[2] : model().document().start().heading});
        changed(tr("Start placed."));
    }
}

void LevelEditor::SetBay(const std::string& pose) {
    const auto n = numbers(pose);
    if (n.size() >= 2) {
        model().setBay({n[0], n[1], n.size() > 2 ? n[2] : model().bay().heading});
        changed(tr("Bay placed."));
    }
}

void LevelEditor::BaySize(const std::string& size) {
    const auto n = numbers(size);
    if (n.size() == 2) {
        model().setBaySize(n[0], n[1]);
        changed();
    }
}

void LevelEditor::BayEntry(const std::string& side) {
    // The bay's open end is its local -z: entered from the bottom it faces up (+z).
    const double heading = side == "bottom"  ? 0.0
                           : side == "left"  ? 90.0
                           : side == "top"   ? 180.0
                           : side == "right" ? -90.0
                                             : std::nan("");
    if (std::isnan(heading)) {
        setStatus(tr("The bay is entered from the bottom, top, left or right."));
        return;
    }
    auto pose = model().bay();
    pose.heading = heading;
    model().setBay(pose);
    changed();
}

void LevelEditor::ParkGear(const std::string& gear) {
    model().setParkGear(gear);
    changed();
}

void LevelEditor::AddWaypoint(const std::string& point) {
    const auto w = words(point);
    const auto n = numbers(point);
    if (n.size() < 2) {
        return;
    }
    const std::string mark = w.size() > 2 ? w[2] : "";
    model().addWaypoint(n[0], n[1], mark);
    changed();
}

void LevelEditor::CycleWaypointMark(int index) {
    if (index >= 0) {
        model().cycleWaypointMark(static_cast<std::size_t>(index));
        changed();
    }
}

void LevelEditor::DeleteWaypoint(int index) {
    if (index >= 0) {
        model().deleteWaypoint(static_cast<std::size_t>(index));
        changed();
    }
}

void LevelEditor::ClearRoute() {
    model().clearRoute();
    changed(tr("Route cleared."));
}

void LevelEditor::SetTitle(const std::string& title) {
    model().setInfo("levelTitle", title);
    changed();
}

void LevelEditor::SetObjective(const std::string& objective) {
    model().setInfo("levelObjective", objective);
    changed();
}

void LevelEditor::SetReward(int cash) {
    model().setInfo("levelCashReward", std::clamp(cash, 0, 100000));
    changed();
}

void LevelEditor::RewardStep(int cash) {
    SetReward(model().document().entry()["info"].value("levelCashReward", 0) + cash);
}

void LevelEditor::SetParTime(int seconds) {
    model().setInfo("parTime", std::clamp(seconds, 0, 3600));
    changed();
}

void LevelEditor::ParStep(int seconds) {
    SetParTime(model().document().entry()["info"].value("parTime", 0) + seconds);
}

void LevelEditor::Undo() {
    changed(model().undo() ? tr("Undone.") : tr("Nothing to undo."));
}

void LevelEditor::Redo() {
    changed(model().redo() ? tr("Redone.") : tr("Nothing to redo."));
}

void LevelEditor::ToggleSnap() {
    model().setSnapping(!model().snapSetting());
    setStatus(model().snapSetting() ? tr("Snapping on: 0.5 m and 15 degrees.")
                                    : tr("Snapping off."));
}

void LevelEditor::Pan(const std::string& offset) {
    const auto n = numbers(offset);
    if (n.size() == 2) {
        session_->viewX += n[0];
        session_->viewZ += n[1];
    }
}

void LevelEditor::Zoom(float factor) {
    if (factor > 0.0f) {
        session_->viewHeight = std::clamp(session_->viewHeight / factor, 10.0, 400.0);
    }
}

void LevelEditor::New() {
    model().open(editor::LevelDocument::blank());
    session_->fileName = "my-level.json";
    session_->fileNameChosen = false;
    session_->openedFrom.clear();
    changed(tr("A new level."));
}

void LevelEditor::Open(const std::string& name) {
    std::string error;
    std::optional<editor::LevelDocument> doc;
    std::string fileName = name;
    if (name.rfind("builtin:", 0) == 0) {
        const int index = std::atoi(name.c_str() + 8);
        const auto text =
            platform::readWholeFile(engine().contentDirectory() / "catalogues" / "levels.json")
                .value_or("");
        const editor::Json catalogue = editor::Json::parse(text, nullptr, false);
        if (!catalogue.is_object() || !catalogue.contains("entries") || index < 0 ||
            index >= static_cast<int>(catalogue["entries"].size())) {
            setStatus(tr("There is no built-in level %s."), {std::to_string(index)});
            return;
        }
        doc = editor::LevelDocument::fromJson(catalogue["entries"][index], error);
        fileName = fileNameFor(catalogue["entries"][index]["info"].value("levelTitle", ""));
    } else {
        const auto folder = editor::userLevelsFolder(engine());
        const auto text = plainFileName(name) && !folder.empty()
                              ? platform::readWholeFile(folder / name)
                              : std::optional<std::string>{};
        if (!text) {
            setStatus(tr("There is no level file \"%s\" in the levels folder."), {name});
            return;
        }
        doc = editor::LevelDocument::fromText(*text, error);
    }
    if (!doc) {
        // TRANSLATORS: %1$s is a file name, %2$s what is wrong with it (in English).
        setStatus(tr("\"%1$s\" cannot be opened: %2$s."), {name, error});
        return;
    }
    model().open(std::move(*doc));
    session_->fileName = fileName;
    session_->fileNameChosen = name.rfind("builtin:", 0) != 0;
    session_->openedFrom = name;
    changed(tr("Opened %s."), {name});
}

void LevelEditor::OpenNeighbour(int step) {
    std::vector<std::string> names;
    const auto text =
        platform::readWholeFile(engine().contentDirectory() / "catalogues" / "levels.json")
            .value_or("");
    const editor::Json catalogue = editor::Json::parse(text, nullptr, false);
    const std::size_t builtIn =
        catalogue.is_object() && catalogue.contains("entries") ? catalogue["entries"].size() : 0;
    for (std::size_t i = 0; i < builtIn; ++i) {
        names.push_back("builtin:" + std::to_string(i));
    }
    std::error_code ec;
    std::vector<std::string> files;
    const auto folder = editor::userLevelsFolder(engine());
    if (!folder.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".json") {
                files.push_back(e.path().filename().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    names.insert(names.end(), files.begin(), files.end());
    if (names.empty()) {
        return;
    }
    const auto at = std::find(names.begin(), names.end(), session_->openedFrom);
    const int count = static_cast<int>(names.size());
    int index = at == names.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - names.begin());
    index = ((index + step) % count + count) % count;
    Open(names[static_cast<std::size_t>(index)]);
}

void LevelEditor::SetFileName(const std::string& name) {
    std::string n = name;
    if (n.size() < 5 || n.substr(n.size() - 5) != ".json") {
        n += ".json";
    }
    if (!plainFileName(n)) {
        setStatus(tr("A level's file name has no folders in it."));
        return;
    }
    session_->fileName = n;
    session_->fileNameChosen = true;
}

void LevelEditor::Save() {
    const auto folder = editor::userLevelsFolder(engine());
    if (folder.empty()) {
        setStatus(tr("Not saved: this game keeps no files (no data folder)."));
        return;
    }
    if (!session_->fileNameChosen || !plainFileName(session_->fileName)) {
        session_->fileName =
            fileNameFor(model().document().entry()["info"].value("levelTitle", ""));
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!session_->fileNameChosen) {
        // A name made from the title never replaces another level's file.
        const std::string stem = session_->fileName.substr(0, session_->fileName.size() - 5);
        for (int n = 2; std::filesystem::exists(folder / session_->fileName, ec); ++n) {
            session_->fileName = stem + "-" + std::to_string(n) + ".json";
        }
    }
    model().settleAfterSave();
    const auto file = folder / session_->fileName;
    std::string error;
    if (!platform::writeFileAtomically(file, model().document().savedText(), &error)) {
        // TRANSLATORS: %s is the system's reason (in English).
        setStatus(tr("Not saved: %s"), {error});
        return;
    }
    savedFile_ = file.string();
    session_->fileNameChosen = true;
    session_->openedFrom = session_->fileName;
    // The file holds the level now; a draft would only bring back what is saved.
    editor::removeDraft(engine());
    draftWritten_ = model().document().savedText();
    draftDue_ = false;
    changed(tr("Saved as levels/%s."), {session_->fileName});
}

void LevelEditor::TestDrive() {
    flushDraft();
    session_->testDrive = model().document().savedEntry();
    startTask(loadSceneInBackground(engine(), editor::kTestDriveScene));
}

void LevelEditor::Verify() {
    const auto& starter = editor::levelCheckStarter();
    if (!starter) {
        session_->checkState = "failed";
        session_->checkReport = {tr("This game cannot run checks."), {}};
        return;
    }
    const int car = engine().prefs().getInt(GameKeys::LastCarSelectedIndex, 0);
    session_->check = starter(model().document().savedText(), car);
    session_->checkHash = model().document().contentHash();
    session_->checkState = "running";
    session_->checkReport = {tr("Checking: the autopilot is driving the route…"), {}};
}

void LevelEditor::pollCheck() {
    if (!session_->check) {
        return;
    }
    const auto result = session_->check->poll();
    if (!result) {
        return;
    }
    session_->check.reset();
    if (result->won) {
        const std::string seconds = fixed(result->seconds, 1);
        session_->checkState = "won";
        if (model().document().contentHash() == session_->checkHash) {
            editor::Json report = editor::Json::object();
            report["seconds"] = std::round(result->seconds * 10.0) / 10.0;
            report["fuelLeft"] = std::round(result->fuelLeft);
            report["life"] = std::round(result->life * 100.0) / 100.0;
            model().markVerified(report);
            verifiedDirty_ = true;
            session_->checkReport = {tr("Verified: won in %1$s s, %2$s fuel left, life %3$s."),
                                     {seconds, fixed(result->fuelLeft, 0), fixed(result->life, 2)}};
        } else {
            session_->checkReport = {tr("Won in %s s, but the level changed since."), {seconds}};
        }
    } else {
        session_->checkState = "failed";
        // TRANSLATORS: %s says where the car stood and what stopped it (in English).
        session_->checkReport = {tr("Not won: %s"), {result->failure}};
    }
    overlayDirty_ = true;
}

void LevelEditor::Back() {
    flushDraft();
    startTask(loadSceneInBackground(engine(), "Menu"));
}

void LevelEditor::update() {
    readInput();
    pollCheck();
    if (draftDue_ && std::chrono::steady_clock::now() - lastDraftWrite_ >= kDraftPause) {
        flushDraft();
    }
    if (layoutDirty_ && engine().pendingLoad() == nullptr) {
        rebuildLayout();
    }
    if (overlayDirty_) {
        rebuildOverlay();
    }
    placeCamera();
    refreshTexts();
}
