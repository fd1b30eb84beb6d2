#pragma once
// The keyboard and pad focus: the one control of the screen that Return, Space or the pad's
// a presses, drawn with a ring by the desktop renderer.
//
// A control can take the focus when it is a button, toggle or slider that is active and
// interactable, not covered by a blocking panel, and not inside a UiRect with
// `takesFocus` false. The engine holds one UiFocus (Engine::uiFocus()); it keeps the
// focused object's id and is checked against a layout whenever the UI is drawn or a key
// reaches it (refresh), so it follows the screens as they change:
//
// - a focus whose control can no longer take it moves: to the nearest control when only
//   the control itself changed (a choice made not interactable by its own press), else
//   back to the control focused last among those that can take it now (a closed popup
//   gives the focus back to the control that opened it), else to the first control marked
//   `focusFirst` in draw order, else to the top-left control;
// - move() steps to the nearest control whose centre lies in that direction, preferring
//   controls in line with the focused one; at the edge of the screen it stays put.
//
// docs/desktop.md describes it for players and content authors.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/InputState.h"
#include "platform/core/MenuActions.h"
#include "platform/core/UiLayout.h"

namespace platform::ui {

/// Whether node `index` can take the focus now (see above).
bool canTakeFocus(const std::vector<UiNode>& nodes, std::size_t index);

/// Whether the ring is drawn for the device used last: only after a key or the pad. A
/// mouse or a touch points at controls itself, and before any input a ring would be noise.
inline bool focusRingShown(InputDevice lastDevice) {
    return lastDevice == InputDevice::Keyboard || lastDevice == InputDevice::Pad;
}

class UiFocus {
  public:
    /// Checks the focus against `nodes` and moves it when its control cannot take it any
    /// more. Returns the index of the focused node, or -1 when nothing can take the focus.
    int refresh(const std::vector<UiNode>& nodes);

    /// Steps the focus one control in a direction (Up, Down, Left or Right) after a
    /// refresh. Returns whether it moved.
    bool move(const std::vector<UiNode>& nodes, MenuAction direction);

    /// The index of the focused node in `nodes`, or -1; changes nothing.
    int focusedIn(const std::vector<UiNode>& nodes) const;

    /// The focused object's id, or 0.
    std::uint64_t focusedId() const { return focused_; }

    /// Focuses the object with that id (a test setting up a screen); the next refresh
    /// checks it like any other.
    void focus(std::uint64_t objectId);

    /// The left stick's push as a one-step action: a direction once when the stick is
    /// pushed past kStickPush, then None until it has come back near the rest.
    MenuAction stickStep(Vec2 stick);

  private:
    void moveTo(std::uint64_t id);
    int replacement(const std::vector<UiNode>& nodes) const;

    std::uint64_t focused_ = 0;
    // The controls focused before, most recent last, to give the focus back to.
    std::vector<std::uint64_t> history_;
    bool stickPushed_ = false;
};

}  // namespace platform::ui
