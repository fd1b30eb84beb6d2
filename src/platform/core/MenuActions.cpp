#include "platform/core/MenuActions.h"

#include <cctype>
#include <cmath>

namespace platform::ui {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

struct Named {
    const char* name;
    MenuAction action;
};

constexpr Named kKeys[] = {
    {"Up", MenuAction::Up},          {"Down", MenuAction::Down},
    {"Left", MenuAction::Left},      {"Right", MenuAction::Right},
    {"Return", MenuAction::Confirm}, {"Keypad Enter", MenuAction::Confirm},
    {"Space", MenuAction::Confirm},  {"Escape", MenuAction::Back},
};

constexpr Named kPadButtons[] = {
    {"dpup", MenuAction::Up},       {"dpdown", MenuAction::Down}, {"dpleft", MenuAction::Left},
    {"dpright", MenuAction::Right}, {"a", MenuAction::Confirm},   {"b", MenuAction::Back},
};

template <std::size_t N>
MenuAction lookUp(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table) {
        if (sameName(n.name, name)) {
            return n.action;
        }
    }
    return MenuAction::None;
}

}  // namespace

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

MenuAction menuActionForKey(std::string_view key) {
    return lookUp(kKeys, key);
}

MenuAction menuActionForPadButton(std::string_view button) {
    return lookUp(kPadButtons, button);
}

MenuAction menuActionForStick(Vec2 stick) {
    const float ax = std::fabs(stick.x);
    const float ay = std::fabs(stick.y);
    if (!(std::fmax(ax, ay) > kStickPush)) {
        return MenuAction::None;
    }
    if (ax > ay) {
        return stick.x > 0.0f ? MenuAction::Right : MenuAction::Left;
    }
    return stick.y > 0.0f ? MenuAction::Up : MenuAction::Down;
}

}  // namespace platform::ui
