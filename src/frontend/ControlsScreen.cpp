/*
 * Builds a table of rebinding buttons, one row for each driving and menu action with three slots,
 * and runs the capture that fills a slot. A slot button calls a capture operation with its
 * action's id; capture() marks the row and slot as waiting and installs an input hook, and take()
 * handles presses until one binds or Escape cancels. A non-null waitingRow_ means the hook is
 * installed, so the two are set and cleared together. Labels, colours and the message line are
 * worked out afresh in refresh() from the bindings, the notice and the waiting state.
 */
#include "frontend/ControlsScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputEvents.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"
#include "services/AudioController.h"
#include "vehicle/DrivingActions.h"

namespace {

using platform::BindingSlot;
using platform::tr;

// The screen's place on the card, reference pixels from its top-left corner.
constexpr float kColumnLeft[] = {28.0f, 628.0f};
constexpr float kFirstRow = 110.0f;
// Leaves room for six driving rows above the menu rows in the right column: the sixth starts at
// 110 + 5 * 38 = 300 and ends at 332. A seventh would start at 338 and overlap them.
constexpr float kMenuFirstRow = 336.0f;
constexpr float kRowPitch = 38.0f;
constexpr float kRowHeight = 32.0f;
constexpr float kLabelWidth = 190.0f;
// Measured from the row's left edge. Labels and slots are 8 pixels apart (198 + 110 = 308, next
// slot at 316), and a row ends at 434 + 130 = 564.
constexpr float kSlotLeft[] = {198.0f, 316.0f, 434.0f};
constexpr float kSlotWidth[] = {110.0f, 110.0f, 130.0f};
// Driving controls filling the left column; the rest continue at the top of the right one.
constexpr std::size_t kLeftColumnRows = 11;

const platform::Color kSlotColour{0.157f, 0.22f, 0.341f, 1};
const platform::Color kWaitingColour{0.231f, 0.525f, 0.973f, 1};
const platform::Color kClashColour{1.0f, 0.541f, 0.122f, 1};
const platform::Color kLabelColour{1, 1, 1, 1};

// These names, the words below and the operations in build() share one order, key, alternative
// key, pad, which must also be that of kBindingSlots and of the BindingSlot values used as
// indexes.
const char* const kSlotNames[] = {"Key", "AltKey", "Pad"};
const char* const kSlotWords[] = {"key", "altKey", "pad"};

void clickSound() {
    if (AudioController::instance != nullptr) {
        AudioController::instance->PlayUIButtonSound();
    }
}

// Compares key codes and not the text, so any name that maps to the Escape key's code counts.
bool isEscape(std::string_view name) {
    return platform::physicalKeyCode(name) == platform::physicalKeyCode("Escape");
}

// The group an action is bound and checked for conflicts in. Driving and menu actions are looked
// up apart, so a key used once in each is not reported as a clash.
std::span<const platform::InputAction> groupOf(bool menu) {
    return menu ? platform::menuActions() : platform::drivingActions();
}

// What the player reads for a binding. Pad names depend on the style of the pad in use, so these
// texts go stale when it changes.
std::string shown(const std::string& bound, BindingSlot slot) {
    if (bound.empty()) {
        return platform::tr("none");
    }
    return slot == BindingSlot::Pad
               ? platform::padInputLabel(bound, platform::inputState().padStyle)
               : platform::keyLabel(bound);
}

// Places an object by its top-left corner, with y counted downwards from the parent's top; the
// offset's y points up, hence the minus sign.
platform::UiRect& place(platform::GameObject& o, float x, float y, float w, float h) {
    return o.addComponent<platform::UiRect>([&](platform::UiRect& r) {
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0, 1};
        r.offset = {x, -y};
        r.size = {w, h};
    });
}

}  // namespace

// Creates the rows once and does nothing after that, so pointers such as waitingRow_ into rows_
// stay valid. Without a Rows parent it leaves the table empty, and a later call may still fill it.
void ControlsScreen::build() {
    if (!rows_.empty() || Rows == nullptr) {
        return;
    }
    const auto driving = platform::drivingActions();
    const auto menu = platform::menuActions();
    for (std::size_t i = 0; i < driving.size() + menu.size(); ++i) {
        const bool isMenu = i >= driving.size();
        const platform::InputAction& action = isMenu ? menu[i - driving.size()] : driving[i];
        const std::size_t column = !isMenu && i < kLeftColumnRows ? 0 : 1;
        // Driving row 10 is the last on the left, at 110 + 10 * 38 = 490; row 11 starts the right
        // column at 110. Menu rows count from their own start at 336.
        const float y = isMenu ? kMenuFirstRow + kRowPitch * static_cast<float>(i - driving.size())
                        : column == 0
                            ? kFirstRow + kRowPitch * static_cast<float>(i)
                            : kFirstRow + kRowPitch * static_cast<float>(i - kLeftColumnRows);
        const float x = kColumnLeft[column];
        platform::GameObject& row = engine().createObject(std::string(action.id), Rows);
        place(row, x, y, kSlotLeft[2] + kSlotWidth[2], kRowHeight);
        platform::GameObject& label = engine().createObject("Label", &row);
        place(label, 0, 0, kLabelWidth, kRowHeight);
        label.addComponent<platform::Text>([&](platform::Text& t) {
            t.text = std::string(action.label);
            t.fontSize = 19;
            t.align = "left";
            t.color = kLabelColour;
        });
        // Keeps a pointer into the action table, so that table must outlive the screen's rows.
        Row out{&action, isMenu, {}};
        for (std::size_t s = 0; s < 3; ++s) {
            platform::GameObject& slot = engine().createObject(kSlotNames[s], &row);
            place(slot, kSlotLeft[s], 0, kSlotWidth[s], kRowHeight);
            static const char* const kOps[] = {"CaptureKey", "CaptureAltKey", "CapturePad"};
            out.slots[s] = &slot.addComponent<platform::Button>([&](platform::Button& b) {
                b.color = kSlotColour;
                platform::Binding binding;
                binding.target = &gameObject();
                binding.type = "ControlsScreen";
                // The press is bound by name, so these strings must match operations registered
                // for the type "ControlsScreen".
                binding.operation = kOps[s];
                binding.argument.kind = platform::ArgKind::String;
                binding.argument.s = std::string(action.id);
                b.bindings.push_back(std::move(binding));
            });
        }
        rows_.push_back(out);
    }
}

void ControlsScreen::Open() {
    clickSound();
    build();
    notice_ = {};
    if (Controls_Screen != nullptr) {
        Controls_Screen->setActive(true);
    }
    refresh();
}

void ControlsScreen::Close() {
    // Ends a running capture first; otherwise the hook would go on taking presses after the screen
    // is hidden.
    CancelCapture();
    clickSound();
    if (Controls_Screen != nullptr) {
        Controls_Screen->setActive(false);
    }
}

void ControlsScreen::update() {
    // Every change made here refreshes at once; what can change behind the screen's back is
    // the pad in the player's hands, and so the names of its buttons.
    if (Controls_Screen != nullptr && Controls_Screen->activeInHierarchy() &&
        platform::inputState().padStyle != shownStyle_) {
        refresh();
    }
}

// The hook holds a pointer to this object, so it must not stay installed once the screen goes
// away. The labels are not refreshed, unlike in CancelCapture().
void ControlsScreen::onDisable() {
    if (waitingRow_ != nullptr) {
        platform::clearInputCapture();
        waitingRow_ = nullptr;
    }
}

const ControlsScreen::Row* ControlsScreen::rowOf(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.action->id == id) {
            return &r;
        }
    }
    return nullptr;
}

void ControlsScreen::CaptureKey(const std::string& id) {
    capture(id, BindingSlot::Key);
}
void ControlsScreen::CaptureAltKey(const std::string& id) {
    capture(id, BindingSlot::AltKey);
}
void ControlsScreen::CapturePad(const std::string& id) {
    capture(id, BindingSlot::Pad);
}

// Starts waiting for a press for one slot. It builds the table itself, so a call by name works
// before the screen was ever opened; an unknown id is logged and changes nothing.
void ControlsScreen::capture(const std::string& id, BindingSlot slot) {
    build();
    const Row* row = rowOf(id);
    if (row == nullptr) {
        engine().debugLog("ControlsScreen: no control '" + id + "' to rebind");
        return;
    }
    clickSound();
    // The row and slot are set before the hook is installed, because take() reads both.
    waitingRow_ = row;
    waitingSlot_ = slot;
    notice_ = {};
    // A key held while the screen waits sends repeats: only the first press binds.
    platform::setInputCapture([this](platform::InputDevice device, std::string_view name,
                                     bool repeat) { return !repeat && take(device, name); });
    refresh();
}

void ControlsScreen::CancelCapture() {
    if (waitingRow_ == nullptr) {
        return;
    }
    waitingRow_ = nullptr;
    platform::clearInputCapture();
    refresh();
}

// Handles one press while a capture runs and returns true on every path, also for presses it
// ignores. Escape is tested before the device, so it cancels a pad capture too and can never be
// bound here.
bool ControlsScreen::take(platform::InputDevice device, std::string_view name) {
    if (device == platform::InputDevice::Keyboard && isEscape(name)) {
        CancelCapture();
        return true;
    }
    const bool wantsPad = waitingSlot_ == BindingSlot::Pad;
    if (waitingRow_ == nullptr || wantsPad != (device == platform::InputDevice::Pad)) {
        return true;  // the other device's presses wait with the player
    }
    // Refers to the element in rows_, not to waitingRow_, so it can still be used after
    // waitingRow_ is cleared below.
    const Row& row = *waitingRow_;
    platform::InputBindings::Displaced displaced;
    if (!engine().bindings().bind(*row.action, waitingSlot_, name, groupOf(row.menu), &displaced)) {
        // A refused input leaves the capture running, so the next press is another try.
        notice_ = {tr("%s cannot be bound; press another."), {std::string(name)}};
        refresh();
        return true;
    }
    waitingRow_ = nullptr;
    platform::clearInputCapture();
    clickSound();
    if (displaced.action != nullptr) {
        // Read back after binding, so the message names what the slot now holds.
        const std::string took = engine().bindings().bound(*row.action, waitingSlot_);
        // TRANSLATORS: "S moved from Brake / reverse to Gas; Brake / reverse now uses W."
        notice_ = {tr("%1$s moved from %2$s to %3$s; %2$s now uses %4$s."),
                   {shown(took, waitingSlot_), std::string(displaced.action->label),
                    std::string(row.action->label), shown(displaced.now, displaced.slot)}};
    } else {
        notice_ = {};
    }
    refresh();
    return true;
}

// Cancels first, so that no slot is left waiting for a press, then resets both groups. The notice
// is set after that and shown by the last refresh.
void ControlsScreen::RestoreDefaults() {
    CancelCapture();
    clickSound();
    engine().bindings().restoreDefaults(platform::drivingActions());
    engine().bindings().restoreDefaults(platform::menuActions());
    notice_ = {tr("Every control is back on its default."), {}};
    refresh();
}

// Redraws every slot and the message line from the current state. It keeps no partial updates, so
// a handler only has to change the state and call this.
void ControlsScreen::refresh() {
    const platform::InputBindings& bindings = engine().bindings();
    shownStyle_ = platform::inputState().padStyle;
    conflicts = 0;
    platform::Message clash;
    for (const Row& row : rows_) {
        for (std::size_t s = 0; s < 3; ++s) {
            const BindingSlot slot = platform::kBindingSlots[s];
            platform::Button* b = row.slots[s];
            const bool waiting = waitingRow_ == &row && waitingSlot_ == slot;
            const platform::InputAction* other =
                bindings.conflictWith(*row.action, slot, groupOf(row.menu));
            const std::string bound = bindings.bound(*row.action, slot);
            if (other != nullptr) {
                // Counts slots, not pairs of actions, while the message keeps only the first clash
                // found, in row order.
                ++conflicts;
                if (clash.format.empty()) {
                    clash = {tr("%1$s is bound to both %2$s and %3$s: rebind one of them."),
                             {shown(bound, slot), std::string(row.action->label),
                              std::string(other->label)}};
                }
            }
            if (b != nullptr) {
                b->label = waiting ? (slot == BindingSlot::Pad ? tr("Press…") : tr("Press a key…"))
                                   : shown(bound, slot);
                // Only the name of a bound key or button is marked literal; the prompts and "none"
                // are not.
                b->literalLabel = !waiting && !bound.empty();
                // The slot waiting for a key is drawn as the option in force, with a ring.
                b->choice = waiting;
                b->selected = waiting;
                // Waiting wins over a clash, so a clashing slot loses its warning colour while it
                // is being rebound.
                b->color = waiting ? kWaitingColour : other != nullptr ? kClashColour : kSlotColour;
            }
        }
    }
    // The action's id and the slot's word, such as "altKey" after the dot; empty when nothing is
    // waiting.
    capturing = waitingRow_ != nullptr ? std::string(waitingRow_->action->id) + "." +
                                             kSlotWords[static_cast<std::size_t>(waitingSlot_)]
                                       : "";
    // Holds the last notice in English, which can differ from the line on screen: a waiting prompt
    // comes first there, then the notice, then the first clash, then the general hint.
    notice = notice_.english();
    platform::Message line = notice_;
    if (waitingRow_ != nullptr) {
        line = {waitingSlot_ == BindingSlot::Pad ? tr("Press a pad button for %s. Escape cancels.")
                                                 : tr("Press a key for %s. Escape cancels."),
                {std::string(waitingRow_->action->label)}};
    } else if (line.format.empty()) {
        line = clash.format.empty()
                   ? platform::Message{tr("Press a binding, then the key or pad button you want "
                                          "for it."),
                                       {}}
                   : clash;
    }
    if (Notice != nullptr) {
        Notice->setMessage(line);
    }
}
