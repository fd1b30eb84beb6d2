/*
 * Translates key and pad presses and stick positions into the UI's own MenuAction. Presses are
 * resolved through the bindings, so rebound controls work in menus too, while the stick is judged
 * by its direction alone.
 */
#include "platform/core/MenuActions.h"

#include <cmath>
#include <optional>

#include "platform/core/InputBindings.h"

namespace platform::ui {

const char* menuActionName(MenuAction action) {
    switch (action) {
        case MenuAction::Up:
            return "up";
        case MenuAction::Down:
            return "down";
        case MenuAction::Left:
            return "left";
        case MenuAction::Right:
            return "right";
        case MenuAction::Confirm:
            return "confirm";
        case MenuAction::Back:
            return "back";
        case MenuAction::None:
            break;
    }
    return "none";
}

// Two enums share the name MenuAction. The bindings use the one in platform, wrapped in an
// optional, while the one here expresses no match as None.
MenuAction menuActionOf(const InputBindings& bindings, InputDevice device, std::string_view name) {
    const std::optional<platform::MenuAction> bound = menuActionFor(bindings, device, name);
    if (!bound) {
        return MenuAction::None;
    }
    switch (*bound) {
        case platform::MenuAction::Up:
            return MenuAction::Up;
        case platform::MenuAction::Down:
            return MenuAction::Down;
        case platform::MenuAction::Left:
            return MenuAction::Left;
        case platform::MenuAction::Right:
            return MenuAction::Right;
        case platform::MenuAction::Confirm:
            return MenuAction::Confirm;
        case platform::MenuAction::Back:
            return MenuAction::Back;
    }
    return MenuAction::None;
}

MenuAction menuActionForStick(Vec2 stick) {
    const float ax = std::fabs(stick.x);
    const float ay = std::fabs(stick.y);
    // Written as a negated comparison so that a stick with NaN on both axes also gives None.
    if (!(std::fmax(ax, ay) > kStickPush)) {
        return MenuAction::None;
    }
    // The larger axis wins and a tie goes to the vertical one, so equal positive pushes past the
    // threshold give Up.
    if (ax > ay) {
        return stick.x > 0.0f ? MenuAction::Right : MenuAction::Left;
    }
    return stick.y > 0.0f ? MenuAction::Up : MenuAction::Down;
}

}  // namespace platform::ui
