/*
 * Opens web addresses for the game and keeps its master volume and display settings. Each setter
 * stores its value first and then passes it to a sink if one is installed, so a change made
 * without a sink is kept. Installing a volume sink also hands it the stored volume at once.
 */
#include "platform/desktop/DesktopApplication.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {
namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // Only the text is folded to lower case, so the prefix has to be given in lower case.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

DesktopApplication::DesktopApplication(std::string identifier, UrlOpener opener)
    : identifier_(std::move(identifier)), opener_(std::move(opener)) {
    if (!opener_) {
        opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
    }
}

bool DesktopApplication::isOpenableUrl(const std::string& url) {
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (startsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() == hostStart || url[hostStart] == '/') {
        return false;  // no host
    }
    // As a signed char, a UTF-8 byte of 0x80 or more would be negative and count as a control
    // character.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

void DesktopApplication::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::warning("openURL refused '" + url + "': only http and https addresses are opened");
        return;
    }
    if (opener_(url) != 0) {
        log::error("openURL could not open '" + url + "': " + SDL_GetError());
    }
}

void DesktopApplication::setMasterVolume(float value) {
    // std::clamp would let NaN through, since each comparison with it is false.
    volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (volumeSink_) {
        volumeSink_(volume_);
    }
}

void DesktopApplication::applyDisplay(const DisplaySettings& settings) {
    display_ = settings;
    if (displaySink_) {
        displaySink_(display_);
    }
}

void DesktopApplication::setVolumeSink(VolumeSink sink) {
    volumeSink_ = std::move(sink);
    if (volumeSink_) {
        volumeSink_(volume_);
    }
}

}  // namespace platform
