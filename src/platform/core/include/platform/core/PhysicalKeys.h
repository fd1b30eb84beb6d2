#pragma once
// Keys by where they sit on the keyboard, and the game controller's inputs by name.
//
// A key is named by the legend a US keyboard prints on it, which is SDL's scancode name
// ("W", "Up", "Left Shift", "Return"): a binding to "W" means the key left of E, whatever the
// player's layout prints there, so AZERTY and QWERTZ players get the same arrangement as
// everyone else. A key's code is its USB HID usage (the number SDL's scancodes are), which is
// what the preferences store saves. Only the keys of an ordinary keyboard are bindable.
//
// Pad inputs are SDL's controller button names ("a", "dpup", "leftshoulder"), the triggers
// ("lefttrigger", "righttrigger") and the left stick's two sideways directions ("leftx-",
// "leftx+"), so an analogue control (the gas on a trigger) binds like a button. A pad input's
// code is its place in that list counted from 1.
//
// Labels are what the player sees: keyLabel() is what the player's own layout prints on a
// physical key (the desktop installs SDL's layout; elsewhere the key's own name), and
// padInputLabel() what a pad of the given style prints on a button ("A", "Cross", "ZR").

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/InputState.h"

namespace platform {

/// The HID code of a bindable key by name (any case), or 0.
int physicalKeyCode(std::string_view name);
/// The name of a bindable key's HID code, or "" for any other number.
std::string_view physicalKeyName(int code);

/// Every pad input in code order (code 1 first).
std::span<const std::string_view> padInputNames();
/// The code of a pad input by name (any case), or 0.
int padInputCode(std::string_view name);
/// The name of a pad input's code, or "" for any other number.
std::string_view padInputName(int code);
/// How far the input is pressed now, 0 to 1: a button 0 or 1, a trigger or stick direction
/// as far as it is pushed. 0 with no controller connected.
float padInputAmount(const InputState& state, std::string_view name);

/// What the player's keyboard prints on a physical key; the arrows as arrows ("↑").
std::string keyLabel(std::string_view physicalName);
/// Installs the layout's naming (the desktop, while its window runs); an empty function goes
/// back to the keys' own names.
void installKeyLabeler(std::function<std::string(std::string_view physicalName)> labeler);
/// Says that keyLabel() answers may have changed (the player switched keyboard layout).
void keyLabelsChanged();
/// A number that changes whenever keyLabel()'s answers may have, so a text made from them
/// can be kept while it stays.
std::uint64_t keyLabelsRevision();

/// "generic", "xbox", "playstation" or "nintendo".
const char* padStyleName(PadStyle style);
/// The style of that name (any case); Generic for anything else.
PadStyle padStyleFromName(std::string_view name);
/// What a pad of that style prints on the input: "A" or "Cross", "RT" or "R2" or "ZR".
std::string padInputLabel(std::string_view input, PadStyle style);

}  // namespace platform
