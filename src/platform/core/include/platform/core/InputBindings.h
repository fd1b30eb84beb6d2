#pragma once
// The player's controls: which physical keys and which pad input do each action.
//
// An action (`InputAction`) is a plain record a package declares once, in a static table:
// the driving controls live in the vehicle package (vehicle/DrivingActions.h), the menu's six
// here. Each has two key slots and one pad slot, with defaults. The engine's `InputBindings`
// (Engine::bindings()) reads and writes what the player chose; it knows the actions added to
// it, so a control in content names its action by id (Button::action) and presses with the
// player's keys.
//
// Saved keys, one per slot: `KeyBinding<id>` and `KeyBindingAlt<id>` hold a key's HID code,
// `PadBinding<id>` a pad input's code (PhysicalKeys.h); 0 means the slot is cleared. A missing
// key is the slot's default; a number that names no key or input is too, with one log line
// naming the key. Values are read from the preferences on every use (or kept from the last
// read while the store's change stamp says nothing changed), so a script's `prefs.set`
// counts at once. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/InputState.h"

namespace platform {

class Engine;

/// One thing the player does with a key or a button. The views point at static text.
struct InputAction {
    std::string_view id;      ///< "Throttle", "MenuBack": the saved keys end in it
    std::string_view label;   ///< the remapping screen's words ("Gas", "Back")
    std::string_view key;     ///< default physical key ("W"), "" none
    std::string_view altKey;  ///< default second key ("Up"), "" none
    std::string_view pad;     ///< default pad input ("righttrigger"), "" none
};

enum class BindingSlot { Key, AltKey, Pad };
inline constexpr BindingSlot kBindingSlots[] = {BindingSlot::Key, BindingSlot::AltKey,
                                                BindingSlot::Pad};

/// The menu's actions: move the focus, confirm, go back.
enum class MenuAction { Up, Down, Left, Right, Confirm, Back };
/// MenuUp, MenuDown, MenuLeft, MenuRight (the arrows, the d-pad), MenuConfirm (Return or
/// Space, pad "a"), MenuBack (Escape, pad "b"), in that order.
std::span<const InputAction> menuActions();
const InputAction& menuAction(MenuAction action);

class InputBindings {
  public:
    /// The engine's own; it starts with the menu's actions.
    explicit InputBindings(Engine& engine);

    /// Makes the actions known by id (an id already known is kept as it was). The records
    /// must outlive the engine (static tables).
    void addActions(std::span<const InputAction> actions);
    /// A known action by id (exact), or null. The record stays where it is while
    /// actionCount() stays (actions are only ever added).
    const InputAction* find(std::string_view id) const;
    std::size_t actionCount() const { return actions_.size(); }

    /// What a slot holds now: a physical key name or pad input name; "" when cleared.
    std::string bound(const InputAction& action, BindingSlot slot) const;
    /// The same as a view of the engine's own lasting text (the action's defaults, the key
    /// and pad name tables), for lookups made every frame.
    std::string_view boundName(const InputAction& action, BindingSlot slot) const;
    /// Whether a press of that physical key (any case) is this action.
    bool answersKey(const InputAction& action, std::string_view key) const;
    /// Whether a press of that pad input is this action.
    bool answersPad(const InputAction& action, std::string_view input) const;
    /// How far the action is pressed now, 0 to 1: 1 while a bound key is held, else the
    /// bound pad input's travel (a trigger's pull).
    float amount(const InputAction& action, const InputState& state) const;
    /// Pressed past half way.
    bool held(const InputAction& action, const InputState& state) const {
        return amount(action, state) > 0.5f;
    }

    /// What bind() did to another action of the group.
    struct Displaced {
        const InputAction* action = nullptr;  ///< null: no other action held it
        BindingSlot slot = BindingSlot::Key;
        std::string now;  ///< what that slot holds now ("" cleared)
    };
    /// Puts `name` (a physical key for a key slot, a pad input for the pad slot; "" clears)
    /// in the slot and saves it. Names that are not bindable are refused (false, nothing
    /// changes). A player expects one key to do one thing, so the action of `group` that held
    /// the same key or input gives it up and takes this slot's previous binding in exchange
    /// (a swap; cleared when it holds that already); `displaced` says which.
    bool bind(const InputAction& action, BindingSlot slot, std::string_view name,
              std::span<const InputAction> group, Displaced* displaced = nullptr);
    /// Writes every slot of the group back to its default.
    void restoreDefaults(std::span<const InputAction> group);
    /// Another action of the group holding what this slot holds (saved values can conflict:
    /// the remapping screen shows it), or null; a cleared slot conflicts with nothing.
    const InputAction* conflictWith(const InputAction& action, BindingSlot slot,
                                    std::span<const InputAction> group) const;

    /// "KeyBindingThrottle", "KeyBindingAltThrottle", "PadBindingThrottle".
    static std::string savedKey(const InputAction& action, BindingSlot slot);
    static std::string_view defaultOf(const InputAction& action, BindingSlot slot);

  private:
    void save(const InputAction& action, BindingSlot slot, std::string_view name);
    /// The code saved for the slot (INT_MIN when none), kept from the last read while the
    /// preferences' change stamp stays.
    int savedCode(const InputAction& action, BindingSlot slot) const;

    Engine& engine_;
    std::vector<InputAction> actions_;
    mutable std::set<std::string> reported_;
    // savedCode()'s memory: by the address and length of the action's id (static text) and
    // the slot, each code read since the preferences last changed.
    struct ReadKey {
        const char* id;
        std::size_t length;
        BindingSlot slot;
        bool operator==(const ReadKey&) const = default;
    };
    struct ReadKeyHash {
        std::size_t operator()(const ReadKey& k) const {
            return std::hash<const void*>()(k.id) ^ (k.length << 2) ^
                   static_cast<std::size_t>(k.slot);
        }
    };
    mutable std::unordered_map<ReadKey, int, ReadKeyHash> codes_;
    mutable std::uint64_t codesStamp_ = 0;
};

/// The menu action a fresh press means under the player's bindings: `device` Keyboard with a
/// physical key name, or Pad with a pad input name; nothing for any other press. This is the
/// one lookup menu navigation needs.
std::optional<MenuAction> menuActionFor(const InputBindings& bindings, InputDevice device,
                                        std::string_view name);

}  // namespace platform
