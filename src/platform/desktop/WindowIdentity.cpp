#include "WindowIdentity.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <array>
#include <string_view>

#include "platform/core/Log.h"

namespace platform::desktop {

void setWindowClass(const std::string& windowClass) {
    if (windowClass.empty()) {
        return;
    }
    // SDL reads these from the environment when it starts, not as hints; a value the
    // player set stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
}

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& pngFile) {
    SDL_Surface* icon = IMG_Load(pngFile.string().c_str());
    if (icon == nullptr) {
        log::warning("the window has no icon: " + pngFile.string() + " cannot be read (" +
                     IMG_GetError() + ")");
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

std::string unaskedInvisibleVideoDriver() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0') {
        return {};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return {};
    }
    // Drivers that draw nowhere a player can see.
    constexpr std::array<std::string_view, 3> kInvisible = {"offscreen", "dummy", "evdev"};
    for (std::string_view invisible : kInvisible) {
        if (invisible == driver) {
            return driver;
        }
    }
    return {};
}

}  // namespace platform::desktop
