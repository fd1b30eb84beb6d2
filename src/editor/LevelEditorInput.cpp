// LevelEditor: the mouse and the keys (the desktop's input state; headless runs have none,
// and scripts call the operations instead).
#include <cmath>

#include "editor/EditorModel.h"
#include "editor/EditorSession.h"
#include "editor/LevelEditor.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/TextField.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "vehicle/VehicleControls.h"

namespace {
constexpr float kDragPixels = 4.0f;
constexpr double kPickRadius = 0.8;  // m around a route point that a click picks it by
}  // namespace

editor::GroundPoint LevelEditor::toGround(platform::Vec2 pixel) const {
    const platform::Vec2 window = platform::touchViewport();
    const double perMetre = window.y / session_->viewHeight;
    return {session_->viewX + (pixel.x - window.x / 2.0) / perMetre,
            session_->viewZ - (pixel.y - window.y / 2.0) / perMetre};
}

bool LevelEditor::pointerOverPanel(platform::Vec2 pixel) const {
    const platform::Vec2 window = platform::touchViewport();
    const int w = static_cast<int>(window.x);
    const int h = static_cast<int>(window.y);
    const float scale = platform::ui::layoutScale(engine(), w, h);
    for (const platform::GameObject* panel : panels) {
        if (panel == nullptr || !panel->activeInHierarchy()) {
            continue;
        }
        std::vector<const platform::GameObject*> chain;
        for (const platform::GameObject* o = panel; o != nullptr; o = o->parent()) {
            chain.push_back(o);
        }
        platform::ui::PixelRect bounds{0.0f, 0.0f, window.x, window.y};
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (const auto* rect = (*it)->getComponent<platform::UiRect>()) {
                bounds = platform::ui::placeRect(*rect, bounds, scale);
            }
        }
        if (bounds.contains(pixel.x, pixel.y)) {
            return true;
        }
    }
    return false;
}

void LevelEditor::readInput() {
    readKeys();
    readPointer();
}

void LevelEditor::readKeys() {
    const platform::InputState& input = platform::inputState();
    std::set<std::string> now(input.keys.begin(), input.keys.end());
    // While the player types a title or a goal, the letters are text, not the editor's keys.
    if (platform::TextField::editingNow() != nullptr) {
        keysBefore_ = std::move(now);
        return;
    }
    auto pressed = [&](const char* key) {
        return input.keyHeld(key) && !keysBefore_.count(key) &&
               !keysBefore_.count(std::string(key));
    };
    const bool ctrl = input.keyHeld("Left Ctrl") || input.keyHeld("Right Ctrl");
    const bool shift = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
    model().setSnapHeldOff(input.keyHeld("Left Alt") || input.keyHeld("Right Alt"));
    const double panStep = session_->viewHeight * 0.1;
    if (ctrl) {
        if (pressed("Z")) {
            shift ? Redo() : Undo();
        } else if (pressed("Y")) {
            Redo();
        } else if (pressed("D")) {
            Duplicate();
        } else if (pressed("S")) {
            Save();
        }
    } else {
        if (pressed("Delete") || pressed("Backspace")) {
            Delete();
        }
        if (pressed("Q")) {
            Rotate(snapping() ? -15.0f : -5.0f);
        }
        if (pressed("E")) {
            Rotate(snapping() ? 15.0f : 5.0f);
        }
        if (pressed("G")) {
            ToggleSnap();
        }
        if (pressed("Escape")) {
            SelectTool("select");
            SelectNone();
        }
        for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
            if (pressed(arrow)) {
                std::string d = arrow;
                d[0] = static_cast<char>(std::tolower(d[0]));
                Nudge(d);
            }
        }
        if (pressed("W")) {
            session_->viewZ += panStep;
        }
        if (pressed("S")) {
            session_->viewZ -= panStep;
        }
        if (pressed("A")) {
            session_->viewX -= panStep;
        }
        if (pressed("D")) {
            session_->viewX += panStep;
        }
        if (pressed("=") || pressed("Keypad +")) {
            Zoom(1.25f);
        }
        if (pressed("-") || pressed("Keypad -")) {
            Zoom(0.8f);
        }
    }
    keysBefore_ = std::move(now);
}

void LevelEditor::clickGround(editor::GroundPoint at, bool add) {
    if (model().palette().find(tool_) != nullptr) {
        model().place(tool_, at.x, at.z, 0.0);
        changed(platform::tr("Placed."));
        return;
    }
    if (tool_ == "start") {
        model().setStart({at.x, at.z, model().document().start().heading});
        changed(platform::tr("Start placed."));
        return;
    }
    if (tool_ == "bay") {
        model().setBay({at.x, at.z, model().bay().heading});
        changed(platform::tr("Bay placed."));
        return;
    }
    if (tool_ == "route") {
        const editor::Json& points = model().document().entry()["waypoints"];
        for (std::size_t i = 0; points.is_array() && i < points.size(); ++i) {
            if (std::hypot(points[i][0].get<double>() - at.x, points[i][1].get<double>() - at.z) <
                kPickRadius) {
                add ? model().deleteWaypoint(i) : model().cycleWaypointMark(i);
                changed();
                return;
            }
        }
        model().addWaypoint(at.x, at.z);
        changed();
    }
}

void LevelEditor::previewDrag(double dx, double dz) {
    dragX_ = dx;
    dragZ_ = dz;
    if (layoutRoot_ != nullptr) {
        for (std::size_t i : model().selection()) {
            if (platform::GameObject* shown = layoutRoot_->child(static_cast<int>(i))) {
                const auto p = editor::positionOf(model().document().children()[i]);
                const platform::Vec3 was = shown->position();
                shown->setPosition(
                    {static_cast<float>(p.x + dx), was.y, static_cast<float>(p.z + dz)});
            }
        }
    }
    overlayDirty_ = true;
}

void LevelEditor::readPointer() {
    platform::InputState& input = platform::inputState();
    const platform::Vec2 pixel = input.mousePosition;
    if (std::isnan(pixel.x) || std::isnan(pixel.y)) {
        return;
    }
    // The wheel zooms, a tenth a notch, as = and - do.
    if (const float notches = input.takeWheel(); notches != 0.0f && !pointerOverPanel(pixel)) {
        Zoom(std::pow(1.1f, notches));
    }
    const bool shift = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
    // Right button: pan.
    if (input.mouseRight && rightDown_) {
        const auto a = toGround(lastPixel_);
        const auto b = toGround(pixel);
        session_->viewX -= b.x - a.x;
        session_->viewZ -= b.z - a.z;
    }
    rightDown_ = input.mouseRight;

    if (input.mouseLeft && !pointerDown_) {
        pointerDown_ = true;
        pressPixel_ = pixel;
        dragging_ = boxing_ = false;
        if (pointerOverPanel(pixel)) {
            pointerDown_ = false;  // the interface's own
        } else {
            const auto at = toGround(pixel);
            pressX_ = at.x;
            pressZ_ = at.z;
            if (tool_ == "select") {
                const int hit = model().pieceAt(at);
                if (hit >= 0) {
                    if (shift || !model().selection().count(static_cast<std::size_t>(hit))) {
                        model().select(static_cast<std::size_t>(hit), shift);
                    }
                    dragging_ = true;
                } else {
                    boxing_ = true;
                }
                overlayDirty_ = true;
            } else {
                clickGround(at, shift);
                pointerDown_ = false;
            }
        }
    } else if (input.mouseLeft && pointerDown_) {
        const auto at = toGround(pixel);
        const bool moved =
            std::hypot(pixel.x - pressPixel_.x, pixel.y - pressPixel_.y) > kDragPixels;
        if (dragging_ && moved) {
            previewDrag(at.x - pressX_, at.z - pressZ_);
        }
        if (boxing_) {
            overlayDirty_ = true;
        }
    } else if (!input.mouseLeft && pointerDown_) {
        pointerDown_ = false;
        const auto at = toGround(pixel);
        const bool moved =
            std::hypot(pixel.x - pressPixel_.x, pixel.y - pressPixel_.y) > kDragPixels;
        if (dragging_ && moved) {
            model().moveSelection(at.x - pressX_, at.z - pressZ_);
            changed(platform::tr("Moved."));
        } else if (boxing_) {
            if (moved) {
                model().selectBox({pressX_, pressZ_}, at, shift);
            } else if (!shift) {
                model().selectNone();
            }
            overlayDirty_ = true;
        }
        dragX_ = dragZ_ = 0.0;
        dragging_ = boxing_ = false;
    }
    lastPixel_ = pixel;
}
