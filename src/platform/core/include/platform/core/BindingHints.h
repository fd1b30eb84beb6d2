#pragma once
// On-screen help that names the player's own controls. A hint's text names actions by id in
// braces ("Hold {Throttle} to drive"); each is replaced by what the player presses for it now:
// the keys as their layout prints them ("W/↑"), or the pad input as the pad used last prints
// it ("RT", "R2", "ZR"). An unbound action reads "unbound"; an id that is not an action is
// left as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InputState.h"

namespace platform {

class InputBindings;
struct InputAction;
class Text;

/// `text` with every {ActionId} replaced: by the pad input's label when `pad`, else by the
/// keys' labels.
std::string expandBindingHints(std::string_view text, const InputBindings& bindings, bool pad,
                               PadStyle style);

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
    // The hint as last split into its text and the actions it names: a hint is shown anew
    // every frame, and between changes of the hint only the labels can change.
    struct Piece {
        std::size_t at = 0;  ///< the text's place in parsedHint_
        std::size_t length = 0;
        const InputAction* action = nullptr;  ///< null for text
    };
    void parse(const InputBindings& bindings);

    Text* text_ = nullptr;
    bool parsed_ = false;
    std::string parsedHint_;
    std::size_t parsedActionCount_ = 0;
    std::vector<Piece> pieces_;
    std::string shown_;  // kept for its capacity
};

}  // namespace platform
