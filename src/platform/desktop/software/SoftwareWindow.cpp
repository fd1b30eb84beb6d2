#include "platform/software/SoftwareWindow.h"

namespace platform::desktop {

SoftwareWindow::SoftwareWindow(SDL_Window* window) : window_(window) {
    unseen_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (unseen_ != nullptr) {
        renderer_ = SDL_CreateSoftwareRenderer(unseen_);
    }
    // A video driver that gives windows no surface could show nothing drawn this way.
    surfaced_ =
        renderer_ != nullptr && window != nullptr && SDL_GetWindowSurface(window) != nullptr;
}

SoftwareWindow::~SoftwareWindow() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (unseen_ != nullptr) {
        SDL_FreeSurface(unseen_);
    }
}

bool SoftwareWindow::pixelSize(int& width, int& height) const {
    // Made again here after the window changed size, as SDL requires.
    const SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) {
        width = 0;
        height = 0;
        return false;
    }
    width = surface->w;
    height = surface->h;
    return true;
}

}  // namespace platform::desktop
