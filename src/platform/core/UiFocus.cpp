/*
 * Keeps track of which control has the focus for keys and pad. The focus is held as an object id,
 * not an index, because the node list is rebuilt for each layout and indexes hold only within one
 * list. refresh checks the focused control against the given nodes and asks replacement for
 * another when it can no longer take focus; move starts from that result and looks for the best
 * neighbour. Both change the focus through moveTo, which also maintains the history that
 * replacement reads.
 */
#include "platform/core/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

namespace platform::ui {
namespace {

// Remembered focus steps; a menu nests a few screens deep at most.
constexpr std::size_t kHistory = 16;

bool inFocusFreeRect(const std::vector<UiNode>& nodes, std::size_t index) {
    // Starts at the node itself and climbs the parent indexes until -1, so one rect with
    // takesFocus off shuts out everything below it.
    for (int i = static_cast<int>(index); i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        const UiRect* rect = nodes[static_cast<std::size_t>(i)].rect;
        if (rect != nullptr && !rect->takesFocus) {
            return true;
        }
    }
    return false;
}

bool marksFocusFirst(const UiNode& node) {
    return (node.button != nullptr && node.button->focusFirst) ||
           (node.toggle != nullptr && node.toggle->focusFirst) ||
           (node.slider != nullptr && node.slider->focusFirst);
}

int indexOf(const std::vector<UiNode>& nodes, std::uint64_t id) {
    // 0 stands for no focus and must not match a node.
    if (id == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].object != nullptr && nodes[i].object->id() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float squaredDistance(const PixelRect& a, const PixelRect& b) {
    const float dx = a.centerX() - b.centerX();
    const float dy = a.centerY() - b.centerY();
    return dx * dx + dy * dy;
}

// How far apart two intervals are; 0 when they overlap.
float gapBetween(float aMin, float aMax, float bMin, float bMax) {
    // Overlapping intervals make the difference negative, which the outer max turns into 0. For 0
    // to 10 against 14 to 20 it is 14 - 10 = 4.
    return std::max(0.0f, std::max(aMin, bMin) - std::min(aMax, bMax));
}

}  // namespace

bool canTakeFocus(const std::vector<UiNode>& nodes, std::size_t index) {
    // The node must pass all three tests; index has to be valid, as nothing here checks it.
    return isInteractable(nodes[index]) && !coveredByBlocker(nodes, index) &&
           !inFocusFreeRect(nodes, index);
}

int UiFocus::focusedIn(const std::vector<UiNode>& nodes) const {
    return indexOf(nodes, focused_);
}

void UiFocus::focus(std::uint64_t objectId) {
    moveTo(objectId);
}

void UiFocus::moveTo(std::uint64_t id) {
    if (id == focused_) {
        return;
    }
    if (focused_ != 0) {
        // Erasing before appending keeps each id in the history once, at its latest place. Going
        // from A to B and back to A leaves only B there, since the new focus is taken out below.
        std::erase(history_, focused_);
        history_.push_back(focused_);
        if (history_.size() > kHistory) {
            history_.erase(history_.begin());
        }
    }
    // An id of 0 clears the focus, but the control that had it is already in the history, so
    // replacement can return to it later.
    std::erase(history_, id);
    focused_ = id;
}

int UiFocus::replacement(const std::vector<UiNode>& nodes) const {
    // Everything returned comes from this list, so the result can take focus. The choices in
    // order: nearest to the old control, most recent in the history, first one marked, then
    // topmost and leftmost.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (canTakeFocus(nodes, i)) {
            open.push_back(i);
        }
    }
    if (open.empty()) {
        return -1;
    }
    // Still on screen and uncovered: only the control itself changed, so stay near it.
    if (const int old = indexOf(nodes, focused_);
        old >= 0 && !coveredByBlocker(nodes, static_cast<std::size_t>(old))) {
        const PixelRect& at = nodes[static_cast<std::size_t>(old)].bounds;
        return static_cast<int>(*std::min_element(open.begin(), open.end(), [&](auto a, auto b) {
            return squaredDistance(nodes[a].bounds, at) < squaredDistance(nodes[b].bounds, at);
        }));
    }
    // Newest first, so closing a screen leads back to the control last used on the one beneath it,
    // if that is open again.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        const int i = indexOf(nodes, *it);
        if (i >= 0 &&
            std::find(open.begin(), open.end(), static_cast<std::size_t>(i)) != open.end()) {
            return i;
        }
    }
    // The first marked in draw order: a popup covers the screen under it, so only its own
    // marks are open; a template that marks every tile gives the first one open.
    for (std::size_t i : open) {
        if (marksFocusFirst(nodes[i])) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(*std::min_element(open.begin(), open.end(), [&](auto a, auto b) {
        const PixelRect& ra = nodes[a].bounds;
        const PixelRect& rb = nodes[b].bounds;
        // Rows first: controls whose tops are within a few pixels count as one row.
        if (std::fabs(ra.y - rb.y) > 4.0f) {
            return ra.y < rb.y;
        }
        return ra.x < rb.x;
    }));
}

int UiFocus::refresh(const std::vector<UiNode>& nodes) {
    int index = indexOf(nodes, focused_);
    if (index < 0 || !canTakeFocus(nodes, static_cast<std::size_t>(index))) {
        index = replacement(nodes);
        // With nothing open the focus becomes 0, and later calls keep looking for a replacement.
        moveTo(index >= 0 ? nodes[static_cast<std::size_t>(index)].object->id() : 0);
    }
    return index;
}

bool UiFocus::move(const std::vector<UiNode>& nodes, MenuAction direction) {
    // Refreshing first means the step starts from a control that can take focus, even if the old
    // one has just gone.
    const int from = refresh(nodes);
    if (from < 0 || !isDirection(direction)) {
        return false;
    }
    const PixelRect& at = nodes[static_cast<std::size_t>(from)].bounds;
    const bool horizontal = direction == MenuAction::Left || direction == MenuAction::Right;
    // Pixel y grows downwards, so Down is positive like Right, and along is the distance ahead in
    // the chosen direction.
    const float sign =
        direction == MenuAction::Right || direction == MenuAction::Down ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    bool bestInLine = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (static_cast<int>(i) == from || !canTakeFocus(nodes, i)) {
            continue;
        }
        const PixelRect& r = nodes[i].bounds;
        const float along =
            sign * (horizontal ? r.centerX() - at.centerX() : r.centerY() - at.centerY());
        // Centres less than a pixel ahead count as level or behind; without this a step could land
        // on a control that is not in that direction.
        if (along < 1.0f) {
            continue;
        }
        const float across =
            std::fabs(horizontal ? r.centerY() - at.centerY() : r.centerX() - at.centerX());
        const float gap = horizontal ? gapBetween(at.y, at.y + at.height, r.y, r.y + r.height)
                                     : gapBetween(at.x, at.x + at.width, r.x, r.x + r.width);
        // Controls in line with this one (overlapping it across the direction) come first;
        // among the rest, the nearer the line the better.
        const bool inLine = gap <= 0.0f;
        // Moving right, a control 100 ahead, in line and 20 off centre scores 100 + 0 + 5 = 105.
        // One 60 ahead with a gap of 10 and 40 off centre scores 60 + 20 + 10 = 90, yet the first
        // wins because being in line outranks the score.
        const float score = along + 2.0f * gap + 0.25f * across;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            bestScore = score;
            bestInLine = inLine;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) {
        return false;
    }
    moveTo(nodes[static_cast<std::size_t>(best)].object->id());
    return true;
}

MenuAction UiFocus::stickStep(Vec2 stick) {
    const MenuAction pushed = menuActionForStick(stick);
    if (stickPushed_) {
        // One push gives one step: until both axes are below kStickRest, each call returns None,
        // so swinging straight from one side to the other gives no second step. The negated
        // comparison keeps the stick counted as pushed when both axes are NaN.
        stickPushed_ = !(std::fmax(std::fabs(stick.x), std::fabs(stick.y)) < kStickRest);
        return MenuAction::None;
    }
    if (pushed != MenuAction::None) {
        stickPushed_ = true;
    }
    return pushed;
}

}  // namespace platform::ui
