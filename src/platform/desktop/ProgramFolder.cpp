/*
 * Turns SDL's base path into an owned path, empty when SDL cannot supply one.
 */
#include "platform/desktop/ProgramFolder.h"

#include <SDL.h>

namespace platform {

std::filesystem::path programFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace platform
