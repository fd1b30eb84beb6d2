/*
 * Translates between names and numeric codes for keyboard keys and gamepad inputs, reads how far a
 * pad input is pressed, and chooses the text a player sees for either device. The lookups scan
 * small constant tables, ignore case in names, and use 0 or an empty view for "not found". Key
 * labels go through one replaceable function shared by the whole process. Replacing it, or
 * reporting that its answers changed, raises a revision number, so a caller that stores labels can
 * compare revisions to know when to ask again.
 */
#include "platform/core/PhysicalKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

struct KeyName {
    int code;
    std::string_view name;
};

// The HID usages of an ordinary keyboard with SDL's scancode names for them.
constexpr KeyName kKeys[] = {
    {4, "A"},
    {5, "B"},
    {6, "C"},
    {7, "D"},
    {8, "E"},
    {9, "F"},
    {10, "G"},
    {11, "H"},
    {12, "I"},
    {13, "J"},
    {14, "K"},
    {15, "L"},
    {16, "M"},
    {17, "N"},
    {18, "O"},
    {19, "P"},
    {20, "Q"},
    {21, "R"},
    {22, "S"},
    {23, "T"},
    {24, "U"},
    {25, "V"},
    {26, "W"},
    {27, "X"},
    {28, "Y"},
    {29, "Z"},
    {30, "1"},
    {31, "2"},
    {32, "3"},
    {33, "4"},
    {34, "5"},
    {35, "6"},
    {36, "7"},
    {37, "8"},
    {38, "9"},
    {39, "0"},
    {40, "Return"},
    {41, "Escape"},
    {42, "Backspace"},
    {43, "Tab"},
    {44, "Space"},
    {45, "-"},
    {46, "="},
    {47, "["},
    {48, "]"},
    {49, "\\"},
    {50, "#"},
    {51, ";"},
    {52, "'"},
    {53, "`"},
    {54, ","},
    {55, "."},
    {56, "/"},
    {57, "CapsLock"},
    {58, "F1"},
    {59, "F2"},
    {60, "F3"},
    {61, "F4"},
    {62, "F5"},
    {63, "F6"},
    {64, "F7"},
    {65, "F8"},
    {66, "F9"},
    {67, "F10"},
    {68, "F11"},
    {69, "F12"},
    {72, "Pause"},
    {73, "Insert"},
    {74, "Home"},
    {75, "PageUp"},
    {76, "Delete"},
    {77, "End"},
    {78, "PageDown"},
    {79, "Right"},
    {80, "Left"},
    {81, "Down"},
    {82, "Up"},
    {84, "Keypad /"},
    {85, "Keypad *"},
    {86, "Keypad -"},
    {87, "Keypad +"},
    {88, "Keypad Enter"},
    {89, "Keypad 1"},
    {90, "Keypad 2"},
    {91, "Keypad 3"},
    {92, "Keypad 4"},
    {93, "Keypad 5"},
    {94, "Keypad 6"},
    {95, "Keypad 7"},
    {96, "Keypad 8"},
    {97, "Keypad 9"},
    {98, "Keypad 0"},
    {99, "Keypad ."},
    {224, "Left Ctrl"},
    {225, "Left Shift"},
    {226, "Left Alt"},
    {228, "Right Ctrl"},
    {229, "Right Shift"},
    {230, "Right Alt"},
};

// The position in this list plus one is the input's code, so reordering or inserting entries
// changes the codes of those that follow. New inputs belong at the end.
constexpr std::array<std::string_view, 19> kPadInputs = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "lefttrigger",
    "righttrigger",
    "leftx-",
    "leftx+",
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative values, which a plain
               // char can hold for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Holds the installed labeler. As a local static it is built on first use, so it exists even if
// another file's static initializer installs one. Until then it is empty and tests false.
std::function<std::string(std::string_view)>& labeler() {
    static std::function<std::string(std::string_view)> current;
    return current;
}

// Labels by pad family, for the inputs whose names differ; the rest read alike.
struct PadLabel {
    std::string_view input;
    std::string_view generic, xbox, playstation, nintendo;
};
constexpr PadLabel kPadLabels[] = {
    // SDL reports a Nintendo pad's buttons by their letters (its button-labels hint is on
    // by default), so "a" is the button printed A there too.
    {"a", "A", "A", "Cross", "A"},
    {"b", "B", "B", "Circle", "B"},
    {"x", "X", "X", "Square", "X"},
    {"y", "Y", "Y", "Triangle", "Y"},
    {"back", "Back", "View", "Share", "-"},
    {"start", "Start", "Menu", "Options", "+"},
    {"leftstick", "LS", "LS", "L3", "LS"},
    {"rightstick", "RS", "RS", "R3", "RS"},
    {"leftshoulder", "LB", "LB", "L1", "L"},
    {"rightshoulder", "RB", "RB", "R1", "R"},
    {"lefttrigger", "LT", "LT", "L2", "ZL"},
    {"righttrigger", "RT", "RT", "R2", "ZR"},
    {"misc1", "Share", "Share", "Mute", "Capture"},
    {"dpup", "D-pad ↑", "D-pad ↑", "D-pad ↑", "D-pad ↑"},
    {"dpdown", "D-pad ↓", "D-pad ↓", "D-pad ↓", "D-pad ↓"},
    {"dpleft", "D-pad ←", "D-pad ←", "D-pad ←", "D-pad ←"},
    {"dpright", "D-pad →", "D-pad →", "D-pad →", "D-pad →"},
    {"leftx-", "Stick ←", "Stick ←", "Stick ←", "Stick ←"},
    {"leftx+", "Stick →", "Stick →", "Stick →", "Stick →"},
};

}  // namespace

// Returns 0 for an unknown name, which can't be mistaken for a key because the table's codes start
// at 4.
int physicalKeyCode(std::string_view name) {
    for (const KeyName& k : kKeys) {
        if (sameName(k.name, name)) {
            return k.code;
        }
    }
    return 0;
}

std::string_view physicalKeyName(int code) {
    for (const KeyName& k : kKeys) {
        if (k.code == code) {
            return k.name;
        }
    }
    return {};
}

std::span<const std::string_view> padInputNames() {
    return kPadInputs;
}

int padInputCode(std::string_view name) {
    for (std::size_t i = 0; i < kPadInputs.size(); ++i) {
        if (sameName(kPadInputs[i], name)) {
            // Codes start at 1 so that 0 can mean "no such input": "a" is 1 and "leftx+" is 19.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::string_view padInputName(int code) {
    if (code < 1 || code > static_cast<int>(kPadInputs.size())) {
        return {};
    }
    return kPadInputs[static_cast<std::size_t>(code - 1)];
}

// Gives every input as an amount from 0 to 1, so buttons, triggers and stick directions can be
// read alike. Without a controller the answer is 0, whatever values the state still holds.
float padInputAmount(const InputState& s, std::string_view name) {
    if (!s.controllerConnected) {
        return 0.0f;
    }
    if (sameName(name, "lefttrigger")) {
        return std::clamp(s.leftTrigger, 0.0f, 1.0f);
    }
    if (sameName(name, "righttrigger")) {
        return std::clamp(s.rightTrigger, 0.0f, 1.0f);
    }
    if (sameName(name, "leftx-")) {
        // Each stick direction reads its own half of the axis: at x = -0.4, "leftx-" gives 0.4 and
        // "leftx+" gives 0, as the clamp cuts off the other half.
        return std::clamp(-s.leftStick.x, 0.0f, 1.0f);
    }
    if (sameName(name, "leftx+")) {
        return std::clamp(s.leftStick.x, 0.0f, 1.0f);
    }
    // Names not handled above are asked for as buttons, which are either fully pressed or not at
    // all.
    return !name.empty() && s.padButtonHeld(name) ? 1.0f : 0.0f;
}

// Asks the labeler first and falls back to the physical name when there is none or it answers with
// an empty string. Arrow words are replaced last, so they become symbols whichever of the two they
// came from.
std::string keyLabel(std::string_view physicalName) {
    static constexpr std::pair<std::string_view, std::string_view> kArrows[] = {
        {"Up", "↑"}, {"Down", "↓"}, {"Left", "←"}, {"Right", "→"}};
    std::string label;
    if (const auto& l = labeler()) {
        label = l(physicalName);
    }
    // May be a view into label, so label must stay unchanged while the arrows are compared.
    const std::string_view shown = label.empty() ? physicalName : std::string_view(label);
    for (const auto& [name, arrow] : kArrows) {
        if (sameName(shown, name)) {
            return std::string(arrow);
        }
    }
    return label.empty() ? std::string(physicalName) : label;
}

namespace {
std::uint64_t& labelsRevision() {
    static std::uint64_t revision = 0;
    return revision;
}
}  // namespace

// Counts as a label change itself, so callers needn't also call keyLabelsChanged. An empty
// function brings back the physical names.
void installKeyLabeler(std::function<std::string(std::string_view)> l) {
    labeler() = std::move(l);
    keyLabelsChanged();
}

// For when the installed labeler stays but would now answer differently; only the number moves, as
// no labels are stored here.
void keyLabelsChanged() {
    ++labelsRevision();
}

std::uint64_t keyLabelsRevision() {
    return labelsRevision();
}

const char* padStyleName(PadStyle style) {
    switch (style) {
        case PadStyle::Xbox:
            return "xbox";
        case PadStyle::PlayStation:
            return "playstation";
        case PadStyle::Nintendo:
            return "nintendo";
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the enum.
        case PadStyle::Generic:
            break;
    }
    return "generic";
}

PadStyle padStyleFromName(std::string_view name) {
    // Generic isn't tried, because it is the answer for every name that fails to match, "generic"
    // included.
    for (PadStyle s : {PadStyle::Xbox, PadStyle::PlayStation, PadStyle::Nintendo}) {
        if (sameName(name, padStyleName(s))) {
            return s;
        }
    }
    return PadStyle::Generic;
}

// Finds the row for the input and takes the column for the style: "leftshoulder" is "L1" for
// PlayStation and "L" for Nintendo. An input without a row is shown under its own name.
std::string padInputLabel(std::string_view input, PadStyle style) {
    for (const PadLabel& l : kPadLabels) {
        if (!sameName(l.input, input)) {
            continue;
        }
        switch (style) {
            case PadStyle::Xbox:
                return std::string(l.xbox);
            case PadStyle::PlayStation:
                return std::string(l.playstation);
            case PadStyle::Nintendo:
                return std::string(l.nintendo);
            case PadStyle::Generic:
                break;
        }
        return std::string(l.generic);
    }
    return std::string(input);
}

}  // namespace platform
