#pragma once
// The application's settings: content/settings.json, read once at start-up.
//
// Every key is optional and falls back to the default below; an unknown key, a value of
// the wrong type, a negative interval or a network name the ad service does not know is
// an error naming the file and the key. docs/settings.md describes each key.

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// Which kinds of ad a network of the simulated service has ready.
struct AdNetworkReadiness {
    bool interstitial = false;
    bool rewarded = false;
    friend bool operator==(const AdNetworkReadiness&, const AdNetworkReadiness&) = default;
};

struct AdSettings {
    /// The network the "default" show requests use.
    std::string defaultNetwork = "EngineAds";
    /// Seconds of real time that must pass after an interstitial is shown before another
    /// one may show.
    double interstitialMinInterval = 60.0;
    /// Readiness by network name; a network not listed has nothing ready.
    std::map<std::string, AdNetworkReadiness> networks;
};

struct AppSettings {
    std::string applicationId = "com.kerbside.game";
    std::string developerName = "Kerbside Studio";
    /// Start in fullscreen (F11 switches at any time).
    bool fullscreen = false;
    std::string privacyUrl = "https://kerbside.example/privacy";
    std::string storeUrl = "https://play.google.com/store/apps/details";
    std::string developerUrl = "https://play.google.com/store/apps/developer";
    /// Cash a completed free-cash rewarded video pays.
    int freeCashReward = 250;
    AdSettings ads;
};

/// The file name inside the content folder.
inline constexpr const char* kSettingsFile = "settings.json";

/// Reads settings from parsed JSON; throws ContentError naming `fileLabel` and the key.
AppSettings parseAppSettings(const json& root, const std::string& fileLabel);

/// Reads `<contentDir>/settings.json`. A missing file gives the defaults with a logged
/// warning; a broken one gives the defaults with the logged error, so the game still
/// starts.
AppSettings loadAppSettings(const std::filesystem::path& contentDir);

}  // namespace platform
