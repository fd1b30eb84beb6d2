/*
 * Resolves which keys and pad input trigger an action and lets them be rebound, with two key slots
 * and one pad slot per action. Prefs hold a number for each action and slot: a missing entry means
 * the default and 0 means unbound. Reads go through boundName to savedCode, which caches numbers
 * until the prefs' change stamp moves. Writes go through save, and bind also moves inputs between
 * the actions of a group so that they don't end up sharing one.
 */
#include "platform/core/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/core/Engine.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"

namespace platform {
namespace {

// The order must match the MenuAction values: menuAction uses the value as an index, and
// menuActionFor casts an index back to a value.
constexpr InputAction kMenuActions[] = {
    {"MenuUp", tr("Up"), "Up", "", "dpup"},
    {"MenuDown", tr("Down"), "Down", "", "dpdown"},
    {"MenuLeft", tr("Left"), "Left", "", "dpleft"},
    {"MenuRight", tr("Right"), "Right", "", "dpright"},
    {"MenuConfirm", tr("Confirm"), "Return", "Space", "a"},
    {"MenuBack", tr("Back"), "Escape", "", "b"},
};

// The casts to unsigned char matter, because std::tolower is undefined for negative char values
// other than EOF.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Both key slots share one set of codes and names, while the pad has its own. Conflicts are
// therefore looked for only between slots of the same kind.
bool isKeySlot(BindingSlot slot) {
    return slot != BindingSlot::Pad;
}

// Meaningful only for key slots, since Pad would give Key; callers test isKeySlot first.
BindingSlot otherKeySlot(BindingSlot slot) {
    return slot == BindingSlot::Key ? BindingSlot::AltKey : BindingSlot::Key;
}

int codeOf(BindingSlot slot, std::string_view name) {
    return isKeySlot(slot) ? physicalKeyCode(name) : padInputCode(name);
}

}  // namespace

std::span<const InputAction> menuActions() {
    return kMenuActions;
}

const InputAction& menuAction(MenuAction action) {
    return kMenuActions[static_cast<std::size_t>(action)];
}

InputBindings::InputBindings(Engine& engine) : engine_(engine) {
    addActions(kMenuActions);
}

// The first action with a given id wins, so later lists cannot replace the menu actions added by
// the constructor.
void InputBindings::addActions(std::span<const InputAction> actions) {
    for (const InputAction& a : actions) {
        if (find(a.id) == nullptr) {
            actions_.push_back(a);
        }
    }
}

const InputAction* InputBindings::find(std::string_view id) const {
    for (const InputAction& a : actions_) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

namespace {

std::string_view savedKeyPrefix(BindingSlot slot) {
    return slot == BindingSlot::Key      ? "KeyBinding"
           : slot == BindingSlot::AltKey ? "KeyBindingAlt"
                                         : "PadBinding";
}

// The saved key spelled out in a buffer of its own: bindings are read several times a frame,
// where a string made each time would cost more than the lookup.
class SavedKeyText {
  public:
    SavedKeyText(const InputAction& action, BindingSlot slot) {
        const std::string_view prefix = savedKeyPrefix(slot);
        // The longest prefix, KeyBindingAlt, takes 13 of the 64 bytes and leaves 51 for the id;
        // longer ids use the string instead.
        if (prefix.size() + action.id.size() <= sizeof text_) {
            std::copy(prefix.begin(), prefix.end(), text_);
            std::copy(action.id.begin(), action.id.end(), text_ + prefix.size());
            view_ = {text_, prefix.size() + action.id.size()};
        } else {
            long_ = std::string(prefix) + std::string(action.id);
            view_ = long_;
        }
    }
    // Points into this object, so it must not outlive it. savedCode uses it within one expression,
    // while the temporary still exists.
    std::string_view view() const { return view_; }

  private:
    char text_[64];
    std::string long_;
    std::string_view view_;
};

}  // namespace

// Must spell the key exactly as SavedKeyText does, because save writes under this one and
// savedCode reads under the other.
std::string InputBindings::savedKey(const InputAction& action, BindingSlot slot) {
    return std::string(savedKeyPrefix(slot)) + std::string(action.id);
}

std::string_view InputBindings::defaultOf(const InputAction& action, BindingSlot slot) {
    switch (slot) {
        case BindingSlot::Key:
            return action.key;
        case BindingSlot::AltKey:
            return action.altKey;
        case BindingSlot::Pad:
            break;
    }
    return action.pad;
}

std::string InputBindings::bound(const InputAction& action, BindingSlot slot) const {
    return std::string(boundName(action, slot));
}

// INT_MIN stands for nothing saved and gives the default, while 0 gives an empty name. A code that
// no longer names an input also falls back to the default.
std::string_view InputBindings::boundName(const InputAction& action, BindingSlot slot) const {
    const int code = savedCode(action, slot);
    if (code == INT_MIN) {
        return defaultOf(action, slot);
    }
    if (code == 0) {
        return {};
    }
    const std::string_view name = isKeySlot(slot) ? physicalKeyName(code) : padInputName(code);
    if (!name.empty()) {
        return name;
    }
    const std::string key = savedKey(action, slot);
    // The insert succeeds only the first time, so a bad entry is logged once and not on each read.
    if (reported_.insert(key).second) {
        engine_.debugLog("Saved control " + key + " = " + std::to_string(code) +
                         " names no key or button; using the default");
    }
    return defaultOf(action, slot);
}

int InputBindings::savedCode(const InputAction& action, BindingSlot slot) const {
    const Prefs& prefs = engine_.prefs();
    const std::uint64_t stamp = prefs.changeStamp();
    // A stamp of 0 bypasses the cache, so the prefs are read afresh on each call.
    if (stamp == 0) {
        return prefs.getInt(SavedKeyText(action, slot).view(), INT_MIN);
    }
    if (stamp != codesStamp_) {
        codes_.clear();
        codesStamp_ = stamp;
    }
    // One lookup both finds and inserts. The 0 is only a placeholder, overwritten below when the
    // entry is new; INT_MIN is cached too, so missing entries are not looked up again.
    const auto [known, added] = codes_.try_emplace({action.id.data(), action.id.size(), slot}, 0);
    if (added) {
        known->second = prefs.getInt(SavedKeyText(action, slot).view(), INT_MIN);
    }
    return known->second;
}

bool InputBindings::answersKey(const InputAction& action, std::string_view key) const {
    // An unbound slot has an empty name as well, so without this check an empty key would match
    // it.
    if (key.empty()) {
        return false;
    }
    return sameName(boundName(action, BindingSlot::Key), key) ||
           sameName(boundName(action, BindingSlot::AltKey), key);
}

bool InputBindings::answersPad(const InputAction& action, std::string_view input) const {
    return !input.empty() && sameName(boundName(action, BindingSlot::Pad), input);
}

// A held key counts as a full 1 and takes precedence; otherwise the pad decides the amount.
// Unbound key slots are skipped.
float InputBindings::amount(const InputAction& action, const InputState& state) const {
    for (BindingSlot slot : {BindingSlot::Key, BindingSlot::AltKey}) {
        const std::string_view k = boundName(action, slot);
        if (!k.empty() && state.keyHeld(k)) {
            return 1.0f;
        }
    }
    return padInputAmount(state, boundName(action, BindingSlot::Pad));
}

void InputBindings::save(const InputAction& action, BindingSlot slot, std::string_view name) {
    engine_.prefs().setInt(savedKey(action, slot), codeOf(slot, name));
}

// Returns false, with nothing saved, for a name that has no code. Otherwise, an action in the
// group that holds the wanted input receives this action's previous one: if A has Q and B has E,
// binding A to E leaves B with Q. An empty name skips these exchanges.
bool InputBindings::bind(const InputAction& action, BindingSlot slot, std::string_view name,
                         std::span<const InputAction> group, Displaced* displaced) {
    if (!name.empty() && codeOf(slot, name) == 0) {
        return false;
    }
    // The canonical spelling, whatever case the caller used.
    const std::string wanted =
        name.empty() ? std::string()
                     : std::string(isKeySlot(slot) ? physicalKeyName(codeOf(slot, name))
                                                   : padInputName(codeOf(slot, name)));
    // Read before any save, because the displaced slots are given this value.
    const std::string previous = bound(action, slot);
    if (displaced != nullptr) {
        *displaced = {};
    }
    if (sameName(previous, wanted)) {
        // Saved even though nothing changes, which turns a default into an explicit entry.
        save(action, slot, wanted);
        return true;
    }
    if (!wanted.empty()) {
        // The action's own other key slot: the two trade places.
        if (isKeySlot(slot) && sameName(bound(action, otherKeySlot(slot)), wanted)) {
            save(action, otherKeySlot(slot), previous);
        }
        for (const InputAction& other : group) {
            if (other.id == action.id) {
                continue;
            }
            for (BindingSlot s : kBindingSlots) {
                if (isKeySlot(s) != isKeySlot(slot) || !sameName(bound(other, s), wanted)) {
                    continue;
                }
                // If the other action already has the previous key in its second key slot, the
                // displaced slot is emptied so that one key does not fill both.
                const bool hasPrevious =
                    isKeySlot(s) && sameName(bound(other, otherKeySlot(s)), previous);
                const std::string now = hasPrevious ? std::string() : previous;
                save(other, s, now);
                // Only the first displaced slot is reported. The pointer refers to an element of
                // group, so it is valid only as long as that storage.
                if (displaced != nullptr && displaced->action == nullptr) {
                    *displaced = {&other, s, now};
                }
            }
        }
    }
    save(action, slot, wanted);
    return true;
}

// Writes the defaults as explicit codes instead of removing the entries, so a later change to an
// action's default does not reach them.
void InputBindings::restoreDefaults(std::span<const InputAction> group) {
    for (const InputAction& a : group) {
        for (BindingSlot s : kBindingSlots) {
            save(a, s, defaultOf(a, s));
        }
    }
}

// Returns the first other action in the group with the same input. Unbound slots never conflict,
// and the action's own slots are not compared with each other.
const InputAction* InputBindings::conflictWith(const InputAction& action, BindingSlot slot,
                                               std::span<const InputAction> group) const {
    const std::string mine = bound(action, slot);
    if (mine.empty()) {
        return nullptr;
    }
    for (const InputAction& other : group) {
        if (other.id == action.id) {
            continue;
        }
        for (BindingSlot s : kBindingSlots) {
            if (isKeySlot(s) == isKeySlot(slot) && sameName(bound(other, s), mine)) {
                return &other;
            }
        }
    }
    return nullptr;
}

std::optional<MenuAction> menuActionFor(const InputBindings& bindings, InputDevice device,
                                        std::string_view name) {
    if (device != InputDevice::Keyboard && device != InputDevice::Pad) {
        return std::nullopt;
    }
    // If an input answers several menu actions, the earliest in the table wins.
    for (std::size_t i = 0; i < std::size(kMenuActions); ++i) {
        const InputAction& a = kMenuActions[i];
        if (device == InputDevice::Keyboard ? bindings.answersKey(a, name)
                                            : bindings.answersPad(a, name)) {
            return static_cast<MenuAction>(i);
        }
    }
    return std::nullopt;
}

}  // namespace platform
