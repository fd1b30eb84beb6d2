#pragma once
// Draws one whole frame of the engine into an SDL renderer: the camera's clear colour,
// the world, the UI, when the engine's ad service is the simulated one, its banners and
// overlays on top, and above all the engine's message to the player. Needs nothing from
// the desktop runtime, so the off-screen screenshot (any engine, recording services
// included) draws exactly what a window shows.

#include <SDL.h>

#include <vector>

#include "AdOverlayRenderer.h"
#include "GpuBatch.h"
#include "PatternCache.h"
#include "PoseInterpolator.h"
#include "TextRenderer.h"
#include "UiRenderer.h"
#include "WorldRenderer.h"

namespace platform {
class Engine;
class SimulatedAdService;
}  // namespace platform

namespace platform::desktop {

struct FrameInput {
    int width = 1280;
    int height = 720;
    const PoseInterpolator* poses = nullptr;
    UiInteraction ui;
    AdPointer ads;
    /// The simulated ad service whose open ads are drawn over the frame; none when null.
    const SimulatedAdService* adOverlays = nullptr;
    /// The UI laid out for this frame by the caller (for the focus and the pointer), so it
    /// is laid out once; when null, render() lays it out.
    const std::vector<ui::UiNode>* uiNodes = nullptr;
};

class FrameRenderer {
  public:
    /// Draws with `renderer`; given a window as well, a software renderer's frames go
    /// straight into that window's surface (SoftwareWindow.h).
    explicit FrameRenderer(SDL_Renderer* renderer, SDL_Window* window = nullptr);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Draws the frame (does not present it).
    void render(const Engine& engine, const FrameInput& input);
    /// Shows the frame drawn: the window's surface, or what the renderer drew. False when
    /// SDL could not show the window's surface (it changed size since the frame).
    bool present();
    /// The window changed size or display: SDL may have made its surface again.
    void windowChanged() { batch_.forgetPicture(); }

    TextRenderer& text() { return text_; }
    const GpuBatch& batch() const { return batch_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Window* window_;
    GpuBatch batch_;
    PatternCache patterns_;
    TextRenderer text_;
    WorldRenderer world_;
    UiRenderer ui_;
};

}  // namespace platform::desktop
