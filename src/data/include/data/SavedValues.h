#pragma once
// The saved values the game hands to the driving model, the mixer and the display, each
// with its default and the values it may take. An edited, old or damaged save can hold any float
// (NaN, an infinity, 1e20); such a value is never used: the read gives the default and
// writes one line to the game's log naming the key.

#include "GameKeys.h"

namespace platform {
class Engine;
}

struct SavedFloat {
    const char* key;
    float fallback;  // when the key is missing, or its value is not finite or out of range
    float min;
    float max;
};

struct SavedFloats {
    /// A car's ratings as the garage saves them (each point adds a tenth in the drive);
    /// the cars catalogue holds its ratings to the same range.
    static constexpr float kMaxRating = 100.0f;
    static constexpr SavedFloat CarSpeed{GameKeys::CarSpeed, 1.0f, 0.0f, kMaxRating};
    static constexpr SavedFloat CarBrake{GameKeys::CarBrake, 1.0f, 0.0f, kMaxRating};
    static constexpr SavedFloat CarMaxSpeed{GameKeys::CarMaxSpeed, 1.0f, 0.0f, kMaxRating};
    static constexpr SavedFloat CarFuelCapacity{GameKeys::CarFuelCapacity, 1.0f, 0.0f, kMaxRating};
    /// Volumes, from silent to full.
    static constexpr SavedFloat GlobalSoundsVolume{GameKeys::GlobalSoundsVolume, 1.0f, 0.0f, 1.0f};
    static constexpr SavedFloat GlobalUISoundsVolume{GameKeys::GlobalUISoundsVolume, 1.0f, 0.0f,
                                                     1.0f};
    static constexpr SavedFloat GlobalMusicVolume{GameKeys::GlobalMusicVolume, 0.2f, 0.0f, 1.0f};
    static constexpr SavedFloat GlobalVolume{GameKeys::GlobalVolume, 1.0f, 0.0f, 1.0f};
    /// Interface and text scale, from the reference size to half as large again.
    static constexpr SavedFloat UiScale{GameKeys::UiScale, 1.0f, 1.0f, 1.5f};
};

struct SavedInt {
    const char* key;
    int fallback;
    int min;
    int max;
};

struct SavedInts {
    static constexpr SavedInt Fullscreen{GameKeys::Fullscreen, 0, 0, 1};
    static constexpr SavedInt Vsync{GameKeys::Vsync, 1, 0, 1};
    /// The window's size: from the smallest window the desktop allows to 8K.
    static constexpr SavedInt WindowWidth{GameKeys::WindowWidth, 1280, 480, 7680};
    static constexpr SavedInt WindowHeight{GameKeys::WindowHeight, 720, 320, 4320};
    /// The chosen language's number (data/SavedLanguage.h); the fallback, English, is used
    /// only for a saved number out of range.
    static constexpr SavedInt Language{GameKeys::Language, 0, 0, 2};
};

/// The float saved under `value.key` in the engine's preferences, or `value.fallback` when
/// none is saved there or the one saved is not a finite number from `value.min` to
/// `value.max`. A saved value that is not used writes one line to the game's log (which the
/// automation driver's recorded calls show too).
float readSavedFloat(platform::Engine& engine, const SavedFloat& value);

/// The int saved under `value.key`, checked as readSavedFloat checks a float.
int readSavedInt(platform::Engine& engine, const SavedInt& value);
