#pragma once
// What the player is holding right now: keys, the mouse, game-controller sticks and
// buttons, and the accelerometer. Driving code reads it every frame; the desktop runtime
// fills it from SDL events before each frame.
//
// There is one current state per process, reached through inputState(). The desktop
// runtime installs its own for as long as it runs; everywhere else (headless runs, tests)
// inputState() is a state of its own that nothing fills, so it reads as nothing held,
// and tests may set it to drive code that reads it. Used on the main thread only.
//
// Names are SDL's: keys are physical keys, named as SDL_GetScancodeName spells them (the
// legend of a US layout: "W", "Up", "Left Shift", "Space", whatever the player's layout
// prints there; PhysicalKeys.h), controller buttons as SDL_GameControllerGetStringForButton
// does ("a", "b", "start", "dpup", "leftshoulder"). Comparisons ignore case.

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

/// The kind of device the player last used: what on-screen help should speak of.
enum class InputDevice { None, Keyboard, Pad, Mouse, Touch };

/// "none", "keyboard", "pad", "mouse" or "touch".
inline const char* inputDeviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Keyboard:
            return "keyboard";
        case InputDevice::Pad:
            return "pad";
        case InputDevice::Mouse:
            return "mouse";
        case InputDevice::Touch:
            return "touch";
        case InputDevice::None:
            break;
    }
    return "none";
}

/// The family of the game controller used last, for the names on its buttons: Xbox "A",
/// PlayStation "Cross", Nintendo "B" in the same place; Generic for any other pad.
enum class PadStyle { Generic, Xbox, PlayStation, Nintendo };

/// True for the devices that press on-screen controls (mouse and touch).
inline bool isPointerDevice(InputDevice device) {
    return device == InputDevice::Mouse || device == InputDevice::Touch;
}

struct InputState {
    /// Case-insensitive ordering, so "left" and "Left" are one key.
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return std::tolower(static_cast<unsigned char>(x)) <
                           std::tolower(static_cast<unsigned char>(y));
                });
        }
    };

    /// Keys held down.
    std::set<std::string, NoCase> keys;

    /// Pointer position in window pixels (x right, y down) and the buttons held. On a touch
    /// screen the first finger is the pointer: down, it reads as the left button held.
    /// Not a number until a pointer has been seen, so nothing reads a pointer that was
    /// never there as one standing at the window's corner (tilt steering without an
    /// accelerometer would steer hard left).
    Vec2 mousePosition{std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::quiet_NaN()};
    bool mouseLeft = false;
    bool mouseRight = false;
    /// Mouse-wheel notches turned since a reader last took them (takeWheel): up positive.
    float wheel = 0.0f;
    /// The wheel's notches since the last call, and none left after it.
    float takeWheel() {
        const float turned = wheel;
        wheel = 0.0f;
        return turned;
    }

    /// Whether a game controller is connected; its sticks (-1..1, x right, y up), its
    /// triggers (0..1) and the buttons held.
    bool controllerConnected = false;
    Vec2 leftStick{};
    Vec2 rightStick{};
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    std::set<std::string, NoCase> padButtons;
    /// The family of the controller last pressed or pushed.
    PadStyle padStyle = PadStyle::Generic;

    /// Whether the device has an accelerometer, and its last reading in m/s^2 (device
    /// axes: x right, y up, z out of the screen; gravity included).
    bool hasAccelerometer = false;
    Vec3 acceleration{};

    /// The device of the last key, press, pad button or pushed stick (a pointer's mere
    /// motion does not count: a nudged mouse is not a player switching to it).
    InputDevice lastDevice = InputDevice::None;

    bool keyHeld(std::string_view name) const { return keys.find(name) != keys.end(); }
    bool padButtonHeld(std::string_view name) const {
        return padButtons.find(name) != padButtons.end();
    }
    /// Forgets everything held (focus lost: no key-up will arrive for what was held).
    void releaseAll() {
        keys.clear();
        padButtons.clear();
        mouseLeft = mouseRight = false;
        wheel = 0.0f;
        leftStick = rightStick = {};
        leftTrigger = rightTrigger = 0.0f;
    }
};

namespace input_detail {
inline InputState*& installed() {
    static InputState* current = nullptr;
    return current;
}
inline InputState& fallback() {
    static InputState state;
    return state;
}
}  // namespace input_detail

/// The process's current input state (see above).
inline InputState& inputState() {
    InputState* current = input_detail::installed();
    return current != nullptr ? *current : input_detail::fallback();
}

/// Makes `state` the current one (null goes back to the unfilled state of its own). The
/// desktop runtime calls this; nothing else needs to.
inline void installInputState(InputState* state) {
    input_detail::installed() = state;
}

}  // namespace platform
