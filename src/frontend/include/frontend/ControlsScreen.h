#pragma once
// The remapping screen, opened from the options screen: one row per driving and menu
// control with its two keys and its pad input. A press on a binding waits for the next key
// (or pad input), which then takes that slot; Escape cancels the wait. One key does one
// thing: the control that held the key gives it up for the slot's old binding (a swap, said
// in the notice line). Saved bindings that still clash (set by hand) are drawn in the
// warning colour and named in the notice. "Restore defaults" puts every control back.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InputBindings.h"
#include "platform/core/Translations.h"

namespace platform {
class GameObject;
class Text;
class Button;
class TypeRegistry;
}  // namespace platform

class ControlsScreen : public platform::Behaviour {
  public:
    platform::GameObject* Controls_Screen = nullptr;
    /// Where the rows are built, one child per control, in the table's order.
    platform::GameObject* Rows = nullptr;
    /// The line under the rows: the prompt while waiting, a swap, or a clash.
    platform::Text* Notice = nullptr;

    void Open();
    void Close();
    /// Waits for a key for the first or second key slot, or a pad input for the pad slot, of
    /// the control with that id ("Throttle", "MenuBack").
    void CaptureKey(const std::string& id);
    void CaptureAltKey(const std::string& id);
    void CapturePad(const std::string& id);
    void CancelCapture();
    void RestoreDefaults();

    /// Names the pad's inputs as the pad used last prints them while the screen is up.
    void update() override;
    void onDisable() override;

  private:
    friend void registerFrontendTypes(platform::TypeRegistry&);

    struct Row {
        const platform::InputAction* action = nullptr;
        bool menu = false;
        platform::Button* slots[3] = {nullptr, nullptr, nullptr};
    };

    void build();
    void capture(const std::string& id, platform::BindingSlot slot);
    bool take(platform::InputDevice device, std::string_view name);
    void refresh();
    const Row* rowOf(const std::string& id) const;

    std::vector<Row> rows_;
    const Row* waitingRow_ = nullptr;
    platform::BindingSlot waitingSlot_ = platform::BindingSlot::Key;
    platform::PadStyle shownStyle_ = platform::PadStyle::Generic;

    // What the screen shows, for inspection.
    std::string capturing;  ///< "Throttle.key", "Throttle.altKey", "Throttle.pad" or ""
    std::string notice;     ///< the last swap or notice, in English ("" none)
    platform::Message notice_;
    int conflicts = 0;  ///< slots whose binding another control of its group holds too
};
