#pragma once
// On-screen help that names the player's own controls. A hint's text names actions by id in
// braces ("Hold {Throttle} to drive"); each is replaced by what the player presses for it now:
// the keys as their layout prints them ("W/↑"), or the pad input as the pad used last prints
// it ("RT", "R2", "ZR"). An unbound action reads "unbound"; an id that is not an action is
// left as written.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/InputState.h"

namespace platform {

class InputBindings;
class Text;
class Translations;

/// `text` with every {ActionId} replaced: by the pad input's label when `pad`, else by the
/// keys' labels.
std::string expandBindingHints(std::string_view text, const InputBindings& bindings, bool pad,
                               PadStyle style);

/// A hint as the player reads it: translated into the language in force (the catalogue holds
/// it with its {ActionId} names), then expanded as above, "unbound" translated too.
std::string shownBindingHint(std::string_view hint, const Translations& translations,
                             const InputBindings& bindings, bool pad, PadStyle style);

/// Keeps the Text on its object showing `hint` expanded with the current bindings, the keys'
/// or (when `pad`) the pad's, in the style of the pad used last.
class BindingHintText : public Behaviour {
  public:
    std::string hint;
    bool pad = false;

    void awake() override;
    /// Shown right from the frame it appears, before its first update.
    void onEnable() override;
    void update() override;

  private:
    // What the text was last made from: it is made again when any of it changes (a new
    // binding changes the preferences' stamp, unique among stores; another keyboard layout
    // the key labels' revision), or each frame for preferences without a stamp.
    struct Source {
        std::string hint;
        std::string language;
        std::uint64_t stamp = 0;
        std::uint64_t labels = 0;
        bool pad = false;
        PadStyle style = PadStyle::Generic;
    };

    Text* text_ = nullptr;
    Source shownFrom_;
    std::string shown_;  // the text made from it
};

}  // namespace platform
