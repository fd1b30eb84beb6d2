// LevelEditor: what the editing area shows. The level's own pieces are built from the
// layout as the driving scene builds them; the start, the bay, the route and the
// selection are drawn over them on layers of their own.
#include <cmath>
#include <cstdio>

#include "editor/EditorModel.h"
#include "editor/EditorSession.h"
#include "editor/LevelEditor.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TextField.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

namespace {

constexpr int kOverlayLayer = 12;

using platform::tr;

// The level's settings under "info", by key.
constexpr const char* kTitleKey = "levelTitle";
constexpr const char* kObjectiveKey = "levelObjective";
constexpr const char* kRewardKey = "levelCashReward";
constexpr const char* kParKey = "parTime";

std::string infoString(const editor::Json& info, const char* key) {
    const auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The name shown for one of the tools that are no piece; its id otherwise.
std::string toolName(const std::string& tool) {
    if (tool == "select") {
        return tr("Select");
    }
    if (tool == "start") {
        return tr("Car");
    }
    if (tool == "bay") {
        return tr("Bay");
    }
    if (tool == "route") {
        return tr("Route");
    }
    return tool;
}

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

void LevelEditor::rebuildLayout() {
    layoutDirty_ = false;
    if (layoutRoot_ != nullptr) {
        engine().destroy(*layoutRoot_);
        layoutRoot_ = nullptr;
    }
    editor::Json layout = model().document().entry()["layout"];
    layout["name"] = "EditorLayout";
    editor::Json scene = editor::Json::object();
    scene["objects"] = editor::Json::array({layout});
    engine().beginStaging();
    try {
        platform::SceneLoader::buildFromText(engine(), scene.dump(), "the level being edited");
    } catch (const std::exception& problem) {
        engine().abortStaging();
        // TRANSLATORS: %s is what is wrong with the level (in English).
        setStatus(tr("The level cannot be shown: %s"), {problem.what()});
        return;
    }
    const auto roots = engine().stagedRoots();
    engine().commitStaging();
    layoutRoot_ = roots.empty() ? nullptr : roots.front();
}

void LevelEditor::rebuildOverlay() {
    overlayDirty_ = false;
    if (overlayRoot_ != nullptr) {
        engine().destroy(*overlayRoot_);
    }
    overlayRoot_ = &engine().createObject("EditorOverlay");
    auto& assets = engine().assets();
    const auto* select = assets.find<platform::Material>("EditorSelect");
    const auto* route = assets.find<platform::Material>("EditorRoute");
    const auto* reverse = assets.find<platform::Material>("EditorReverse");
    const auto* start = assets.find<platform::Material>("EditorStart");
    const auto* bayLines = assets.find<platform::Material>("DrivePaintYellow");
    const auto* bayGlow = assets.find<platform::Material>("DriveBayGlow");

    auto shape = [&](const std::string& name, platform::Renderer::Shape kind, double x, double z,
                     double heading, double w, double d, const platform::Material* material,
                     int layer) -> platform::Renderer& {
        platform::GameObject& o = engine().createObject(name, overlayRoot_);
        o.setPosition({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        o.setEulerAngles({0.0f, static_cast<float>(heading), 0.0f});
        auto& r = o.addComponent<platform::Renderer>();
        r.shape = kind;
        r.size = {static_cast<float>(w), 0.0f, static_cast<float>(d)};
        r.material = material;
        r.layer = layer;
        r.lineWidth = 0.14f;
        return r;
    };

    // The bay: its lines and glow, at its size.
    const editor::GroundPose bay = model().bay();
    const editor::GroundPoint size = editor::baySize(model().document().endPoint());
    shape("BayGlow", platform::Renderer::Shape::Rectangle, bay.x, bay.z, bay.heading, size.x * 0.95,
          size.z * 0.97, bayGlow, 1);
    shape("BayLines", platform::Renderer::Shape::Marking, bay.x, bay.z, bay.heading, size.x, size.z,
          bayLines, kOverlayLayer);

    // The start: the car's outline and the way it faces.
    const editor::GroundPose s = model().document().start();
    shape("Start", platform::Renderer::Shape::RoundedRectangle, s.x, s.z, s.heading, 1.8, 4.2,
          start, kOverlayLayer);
    auto& arrow = shape("StartArrow", platform::Renderer::Shape::Polygon, s.x, s.z, s.heading, 1, 1,
                        select, kOverlayLayer + 1);
    arrow.points = {{-0.6f, 0, 0.6f}, {0.6f, 0, 0.6f}, {0, 0, 1.8f}};

    // The route: from the start through every point, legs backed along in orange.
    const editor::Json& points = model().document().entry()["waypoints"];
    const std::string park = model().parkGear();
    double fromX = s.x, fromZ = s.z;
    for (std::size_t i = 0; points.is_array() && i < points.size(); ++i) {
        const double x = points[i][0].get<double>();
        const double z = points[i][1].get<double>();
        const bool last = i + 1 == points.size();
        const bool back = last ? park == "R" : points[i].size() == 3 && points[i][2] == "R";
        auto& leg = shape("Leg" + std::to_string(i), platform::Renderer::Shape::Line, 0, 0, 0, 1, 1,
                          back ? reverse : route, kOverlayLayer);
        leg.points = {{static_cast<float>(fromX), 0, static_cast<float>(fromZ)},
                      {static_cast<float>(x), 0, static_cast<float>(z)}};
        leg.lineWidth = 0.2f;
        // A point the car waits at (for traffic, a walker, a gate) is drawn in the bay's gold.
        const bool wait = !last && points[i].size() == 3 && points[i][2] == "W";
        shape("Point" + std::to_string(i), platform::Renderer::Shape::Circle, x, z, 0,
              wait ? 1.2 : 0.8, wait ? 1.2 : 0.8, wait ? bayLines : (back ? reverse : route),
              kOverlayLayer + 1);
        fromX = x;
        fromZ = z;
    }

    // The selection, following a drag in progress.
    for (std::size_t i : model().selection()) {
        const auto v = model().view(i);
        shape("Selected" + std::to_string(i), platform::Renderer::Shape::Marking,
              v.position.x + dragX_, v.position.z + dragZ_, v.heading, std::max(v.width, 0.6) + 0.4,
              std::max(v.depth, 0.6) + 0.4, select, kOverlayLayer + 2);
    }
    if (boxing_) {
        const auto a = toGround(pressPixel_);
        const auto b = toGround(lastPixel_);
        shape("Box", platform::Renderer::Shape::Marking, (a.x + b.x) / 2, (a.z + b.z) / 2, 0,
              std::abs(a.x - b.x), std::abs(a.z - b.z), select, kOverlayLayer + 2);
    }
}

void LevelEditor::placeCamera() {
    if (camera == nullptr) {
        return;
    }
    camera->setPosition(
        {static_cast<float>(session_->viewX), 30.0f, static_cast<float>(session_->viewZ)});
    if (auto* c = camera->getComponent<platform::Camera>()) {
        c->viewHeight = static_cast<float>(session_->viewHeight);
        c->zoom = 1.0f;
    }
}

void LevelEditor::refreshTexts() {
    const editor::Json& info = model().document().entry()["info"];
    if (titleText != nullptr) {
        titleText->text = infoString(info, kTitleKey);
    }
    // The fields show the level's texts, but never over what the player is typing.
    for (auto [field, key] :
         {std::pair{titleField, kTitleKey}, std::pair{objectiveField, kObjectiveKey}}) {
        if (field != nullptr && !field->editing()) {
            field->text = infoString(info, key);
        }
    }
    if (infoText != nullptr) {
        const int par = info.value(kParKey, 0);
        const std::string reward = std::to_string(info.value(kRewardKey, 0));
        const std::string points = std::to_string(model().waypointCount());
        if (par > 0) {
            infoText->setMessage(
                tr("Reward %1$s \u00b7 Par %2$s s \u00b7 Park %3$s\nRoute points %4$s \u00b7 %5$s"),
                {reward, std::to_string(par), model().parkGear(), points, session_->fileName});
        } else {
            infoText->setMessage(
                tr("Reward %1$s \u00b7 No par \u00b7 Park %2$s\nRoute points %3$s \u00b7 %4$s"),
                {reward, model().parkGear(), points, session_->fileName});
        }
    }
    if (selectionText != nullptr) {
        const auto& sel = model().selection();
        if (sel.empty()) {
            selectionText->setMessage(tr("Nothing selected"), {});
        } else if (sel.size() == 1) {
            const auto v = model().view(*sel.begin());
            std::vector<std::string> values = {v.name, fixed(v.position.x, 2),
                                               fixed(v.position.z, 2), fixed(v.heading, 0)};
            if (v.resizable) {
                values.push_back(fixed(v.width, 1));
                values.push_back(fixed(v.depth, 1));
                selectionText->setMessage(tr("%1$s\nx %2$s  z %3$s  %4$s\u00b0\n%5$s x %6$s m"),
                                          std::move(values));
            } else {
                selectionText->setMessage(tr("%1$s\nx %2$s  z %3$s  %4$s\u00b0\nFixed size"),
                                          std::move(values));
            }
        } else {
            // TRANSLATORS: always two or more.
            selectionText->setMessage(tr("%s pieces selected"), {std::to_string(sel.size())});
        }
    }
    if (statusText != nullptr) {
        statusText->setMessage(status_);
    }
    if (checkText != nullptr) {
        const platform::Message& report = session_->checkReport;
        const bool won = session_->checkState == "won";
        // Whether the mark holds (a hash of the whole level): worked out again after a change.
        if (verifiedDirty_) {
            verified_ = model().document().isVerified();
            verifiedDirty_ = false;
        }
        if (verified_) {
            checkText->setMessage(
                won && !report.format.empty() ? report : platform::Message{tr("Verified"), {}});
        } else if (won) {
            checkText->setMessage(tr("Not verified: changed since the check"), {});
        } else {
            checkText->setMessage(report.format.empty() ? platform::Message{tr("Not verified"), {}}
                                                        : report);
        }
    }
    if (snapLabel != nullptr) {
        snapLabel->setMessage(snapping() ? tr("Snap on") : tr("Snap off"), {});
    }
    if (toolText != nullptr) {
        const auto* kind = model().palette().find(tool_);
        // TRANSLATORS: %s is the tool in hand: "Select", "Car", "Bay", "Route" or a piece.
        toolText->setMessage(tr("Tool: %s"), {kind != nullptr ? kind->label : toolName(tool_)});
    }
}
