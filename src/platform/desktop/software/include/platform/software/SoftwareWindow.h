#pragma once
// Drawing a window in software: the desktop's fallback when it gets no accelerated
// renderer.
//
// The software frame (SoftFrame.h) draws straight into the window's own surface, where it
// keeps its picture, and the window shows it with SDL_UpdateWindowSurface. Through the
// window's software renderer the frame would be copied twice on its way there, into a
// streaming texture and from it into that same surface, and a still screen would pay for
// both copies every frame. SDL allows a window's surface to be drawn into only
// while the window has no renderer, so the renderer that the drawing still needs (to make
// textures for text and patterns) draws into a one-pixel surface of its own, which nothing
// shows.

#include <SDL.h>

namespace platform::desktop {

class SoftwareWindow {
  public:
    /// Makes the renderer; ok() says whether it could, and whether the window has a surface
    /// to draw into (SDL_GetError() says why not).
    explicit SoftwareWindow(SDL_Window* window);
    ~SoftwareWindow();
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    bool ok() const { return renderer_ != nullptr && surfaced_; }
    /// The renderer and the window, for FrameRenderer.
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    /// The size in pixels of the window's surface, which is the size a frame must have;
    /// false when the window has no surface now.
    bool pixelSize(int& width, int& height) const;

  private:
    SDL_Window* window_;
    SDL_Surface* unseen_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool surfaced_ = false;
};

}  // namespace platform::desktop
