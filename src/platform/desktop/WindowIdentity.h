#pragma once
// How the desktop recognises the game's window: its class name and its icon.

#include <filesystem>
#include <string>

struct SDL_Window;

namespace platform::desktop {

/// Names the windows SDL creates after this call with `windowClass` (the X11 class and the
/// Wayland app id), unless the environment names them already. Call before SDL_Init: the
/// video backends read it there.
void setWindowClass(const std::string& windowClass);

/// Gives the window the picture in `pngFile` as its icon. Returns false, with a logged
/// warning, when the file cannot be read; the window then keeps the system's default.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& pngFile);

/// The name of the invisible video driver SDL fell back to by itself (no SDL_VIDEODRIVER
/// asked for one) because no display could be reached; empty when a real display is in
/// use or the driver was asked for.
std::string unaskedInvisibleVideoDriver();

}  // namespace platform::desktop
