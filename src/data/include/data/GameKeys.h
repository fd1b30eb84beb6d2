#pragma once
// The names of the saved keys. Each constant's value is its own name, and no other code
// spells a key inline. Integer flags count as set when non-zero. The player's control
// bindings (`KeyBinding<id>`, `KeyBindingAlt<id>`, `PadBinding<id>`) are the engine's own
// keys, built by platform::InputBindings::savedKey (docs/controls.md).

#include <string>

struct GameKeys {
    static constexpr const char* FirstRun = "FirstRun";
    static constexpr const char* FirstAdsRun = "FirstAdsRun";
    /// Integer flag, the player's answer on the consent screen or in the privacy choices:
    /// 1 accepted personalised ads, 0 declined. Missing until answered, and counted as
    /// declined: the ads are then non-personalised.
    static constexpr const char* PersonalisedAds = "PersonalisedAds";
    static constexpr const char* ReviewIsGiven = "ReviewIsGiven";
    static constexpr const char* GameController = "GameController";
    static constexpr const char* LastCarSelectedIndex = "LastCarSelectedIndex";
    static constexpr const char* LastLevelSelectedIndex = "LastLevelSelectedIndex";
    static constexpr const char* LastLevelSetSelectedIndex = "LastLevelSetSelectedIndex";
    static constexpr const char* LevelCompletedByPlayer = "LevelCompletedByPlayer";
    static constexpr const char* GameCash = "GameCash";
    static constexpr const char* GlobalSoundsVolume = "GlobalSoundsVolume";
    static constexpr const char* GlobalUISoundsVolume = "GlobalUISoundsVolume";
    static constexpr const char* GlobalMusicVolume = "GlobalMusicVolume";
    static constexpr const char* GlobalVolume = "GlobalVolume";
    static constexpr const char* CarBuyStatus = "CarBuyStatus";
    static constexpr const char* CarSpeed = "CarSpeed";
    static constexpr const char* CarBrake = "CarBrake";
    static constexpr const char* CarMaxSpeed = "CarMaxSpeed";
    static constexpr const char* CarFuelCapacity = "CarFuelCapacity";
    /// Integer flag, on unless 0 (a missing key counts as on): parking guide lines and
    /// proximity beep while driving.
    static constexpr const char* ParkingAids = "ParkingAids";
    /// Per level, composed with the level index like CarBuyStatus: the most stars a win of
    /// the level earned (int 0..3, 0 = never won) and its best time (float game seconds
    /// from the start button to the win, 0 = none). Neither ever gets worse.
    static constexpr const char* LevelStars = "LevelStars";
    static constexpr const char* LevelBestTime = "LevelBestTime";
    /// Integer flag, on unless 0 (a missing key counts as on): the ghost of the level's best
    /// run drives beside the car.
    static constexpr const char* ShowGhosts = "ShowGhosts";
    /// Integer flag, off unless non-zero: the colour-blind-safe palette instead of the
    /// standard one (data/ColourPalette.h applies it).
    static constexpr const char* ColourBlindPalette = "ColourBlindPalette";
    /// The display the options screen sets, applied at every start: integer flags
    /// (fullscreen off and vsync on when missing), the window's size in screen units
    /// (ints), and the interface and text scale (float, 1 = the reference size).
    static constexpr const char* Fullscreen = "Fullscreen";
    static constexpr const char* Vsync = "Vsync";
    static constexpr const char* WindowWidth = "WindowWidth";
    static constexpr const char* WindowHeight = "WindowHeight";
    static constexpr const char* UiScale = "UiScale";
    /// The language the player chose on the options screen (int, an index of
    /// kSavedLanguages in data/SavedLanguage.h: 0 English, 1 German, 2 Spanish). Missing
    /// until chosen: the game then follows the launch (--lang, else the locale).
    static constexpr const char* Language = "Language";

    /// The ownership key of car `index`: "CarBuyStatus" directly followed by the index in
    /// decimal digits ("CarBuyStatus0", "CarBuyStatus12"). The one place it is built.
    static std::string CarBuyStatusKey(int index) { return CarBuyStatus + std::to_string(index); }
    /// "LevelStars0", "LevelStars12": the stars key of level `index`.
    static std::string LevelStarsKey(int index) { return LevelStars + std::to_string(index); }
    /// "LevelBestTime0", "LevelBestTime12": the best-time key of level `index`.
    static std::string LevelBestTimeKey(int index) { return LevelBestTime + std::to_string(index); }
    /// The same records of a player's own level (data/UserLevels.h), keyed by its file name so
    /// they follow the file whatever its level index: "LevelStars:tight.json",
    /// "LevelBestTime:tight.json". The colon keeps them apart from the built-in levels' keys.
    static std::string UserLevelStarsKey(const std::string& file) {
        return std::string(LevelStars) + ":" + file;
    }
    static std::string UserLevelBestTimeKey(const std::string& file) {
        return std::string(LevelBestTime) + ":" + file;
    }
};
