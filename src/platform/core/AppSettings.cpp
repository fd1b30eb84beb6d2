/*
 * Turns the settings JSON into an AppSettings value, where an absent key keeps its default.
 * loadAppSettings finds and reads the file, parseAppSettings checks the root and its sections, and
 * readAds handles the nested ad section. Errors travel upwards as ContentError, with the enclosing
 * key or file label put in front on the way, until loadAppSettings logs the message and falls back
 * to the defaults. An error discards the object being filled, so settings are not half applied.
 */
#include "platform/core/AppSettings.h"

#include <cmath>
#include <system_error>

#include "platform/core/AdService.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Each reader names the key it reads in its errors; callers add the enclosing keys.
const json* member(const json& object, const char* key) {
    // The pointer refers into `object` and must not outlive it. A key set to null is found, so the
    // readers refuse it as a wrong type instead of treating it as absent.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Leaves `out` untouched when the key is absent, which is how the defaults of the caller's struct
// survive; an empty string is accepted.
void readString(const json& object, const char* key, std::string& out) {
    if (const json* v = member(object, key)) {
        if (!v->is_string()) {
            throw ContentError(std::string(key) + ": expected a string, got " + v->dump());
        }
        out = v->get<std::string>();
    }
}

void readBool(const json& object, const char* key, bool& out) {
    if (const json* v = member(object, key)) {
        if (!v->is_boolean()) {
            throw ContentError(std::string(key) + ": expected true or false, got " + v->dump());
        }
        out = v->get<bool>();
    }
}

bool knownNetwork(const std::string& name) {
    return name == ad_networks::kAudienceNetwork || name == ad_networks::kEngineAds ||
           name == ad_networks::kAdMob;
}

void requireKnownNetwork(const std::string& name, const std::string& where) {
    if (!knownNetwork(name)) {
        throw ContentError(where + ": unknown ad network '" + name +
                           "' (expected one of: " + ad_networks::kAudienceNetwork + ", " +
                           ad_networks::kEngineAds + ", " + ad_networks::kAdMob + ")");
    }
}

AdSettings readAds(const json& ads) {
    AdSettings out;
    checkContentKeys(ads, {"defaultNetwork", "interstitialMinInterval", "networks"});
    readString(ads, "defaultNetwork", out.defaultNetwork);
    // Runs whether or not the key was given, so the default name built into AdSettings has to be a
    // known network as well.
    requireKnownNetwork(out.defaultNetwork, "defaultNetwork");
    if (const json* v = member(ads, "interstitialMinInterval")) {
        // The type test must come first, since get<double>() throws the JSON library's own type
        // error on a non-number, and the catch blocks here take only ContentError.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0.0) {
            throw ContentError(
                "interstitialMinInterval: expected a number of seconds of at "
                "least 0, got " +
                v->dump());
        }
        out.interstitialMinInterval = v->get<double>();
    }
    if (const json* networks = member(ads, "networks")) {
        if (!networks->is_object()) {
            throw ContentError("networks: expected an object, got " + networks->dump());
        }
        for (auto it = networks->begin(); it != networks->end(); ++it) {
            const std::string where = "networks." + it.key();
            // Stands before the try, so a bad name is reported under "networks", without the
            // longer prefix used for errors inside the entry.
            requireKnownNetwork(it.key(), "networks");
            try {
                if (!it.value().is_object()) {
                    throw ContentError("expected an object, got " + it.value().dump());
                }
                checkContentKeys(it.value(), {"interstitial", "rewarded"});
                AdNetworkReadiness ready;
                readBool(it.value(), "interstitial", ready.interstitial);
                readBool(it.value(), "rewarded", ready.rewarded);
                out.networks[it.key()] = ready;
            } catch (const ContentError& e) {
                // With the prefix parseAppSettings adds, a wrong flag in entry X reads "ads:
                // networks.X: rewarded: expected true or false, got 1", after the file label.
                throw ContentError(where + ": " + e.what());
            }
        }
    }
    return out;
}

}  // namespace

AppSettings parseAppSettings(const json& root, const std::string& fileLabel) {
    AppSettings out;
    try {
        if (!root.is_object()) {
            throw ContentError("expected an object of settings, got " + root.dump());
        }
        checkContentKeys(root, {"applicationId", "developerName", "fullscreen", "urls", "ads",
                                "freeCashReward"});
        readString(root, "applicationId", out.applicationId);
        readString(root, "developerName", out.developerName);
        readBool(root, "fullscreen", out.fullscreen);
        if (const json* reward = member(root, "freeCashReward")) {
            // The range is tested as long long before narrowing to int, so 5000000000 is refused
            // and not cut down; 5.0 is refused too, as it is not stored as an integer.
            if (!reward->is_number_integer() || reward->get<long long>() < 0 ||
                reward->get<long long>() > 1000000) {
                throw ContentError(
                    "freeCashReward: expected a whole number from 0 to 1000000, got " +
                    reward->dump());
            }
            out.freeCashReward = reward->get<int>();
        }
        if (const json* urls = member(root, "urls")) {
            try {
                if (!urls->is_object()) {
                    throw ContentError("expected an object, got " + urls->dump());
                }
                checkContentKeys(*urls, {"privacy", "store", "developer"});
                readString(*urls, "privacy", out.privacyUrl);
                readString(*urls, "store", out.storeUrl);
                readString(*urls, "developer", out.developerUrl);
            } catch (const ContentError& e) {
                throw ContentError(std::string("urls: ") + e.what());
            }
        }
        if (const json* ads = member(root, "ads")) {
            try {
                if (!ads->is_object()) {
                    throw ContentError("expected an object, got " + ads->dump());
                }
                out.ads = readAds(*ads);
            } catch (const ContentError& e) {
                throw ContentError(std::string("ads: ") + e.what());
            }
        }
    } catch (const ContentError& e) {
        throw ContentError(fileLabel + ": " + e.what());
    }
    return out;
}

AppSettings loadAppSettings(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / kSettingsFile;
    std::error_code ec;
    // The error_code overload reports no exception; when the check itself fails it returns false,
    // and the file is handled as missing.
    if (!std::filesystem::exists(file, ec)) {
        log::warning(std::string(kSettingsFile) +
                     " is missing from the content folder; using the default settings");
        return {};
    }
    try {
        return parseAppSettings(readContentJson(file, kSettingsFile), kSettingsFile);
    } catch (const ContentError& e) {
        log::error(std::string(e.what()) + "; using the default settings");
        return {};
    }
}

}  // namespace platform
