#pragma once
// Sends meshes to the renderer.
//
// Accelerated renderers get SDL_RenderGeometry, consecutive meshes that use the same
// texture merged into one call.
//
// On SDL's software renderer a frame between beginFrame() and endFrame() is drawn on the
// CPU instead (SoftFrame.h): the same pixels SDL_RenderGeometry would give, at a fraction
// of its cost, and only where something changed since the last frame. Outside a frame
// the software renderer gets SDL_RenderGeometry with every triangle on vertices of its
// own: that renderer looks for pairs of consecutive triangles sharing two indices that it
// can draw as one rectangle, and mistakes some pairs of a fan for one, dropping both
// triangles.

#include <SDL.h>

#include <memory>
#include <vector>

#include "Mesh.h"
#include "SoftRaster.h"

namespace platform::desktop {

class SoftFrame;

class GpuBatch {
  public:
    explicit GpuBatch(SDL_Renderer* renderer);
    ~GpuBatch();
    GpuBatch(const GpuBatch&) = delete;
    GpuBatch& operator=(const GpuBatch&) = delete;

    /// Queues a mesh drawn with a texture (null: vertex colours only). `image` holds the
    /// texture's pixels for the software frame; a texture without one is drawn only by
    /// SDL_RenderGeometry.
    void draw(const Mesh& mesh, SDL_Texture* texture = nullptr,
              const SoftImage* image = nullptr);
    /// Sends what is queued. Call before anything else draws to the renderer, and at the
    /// end of the frame. Inside a software frame, nothing is sent before endFrame().
    void flush();

    /// Starts a whole frame cleared to `clear` (opaque); true when it is drawn on the CPU
    /// (a software renderer), false when the caller clears and draws as usual.
    bool beginFrame(int width, int height, Color clear);
    /// Draws the frame begun with beginFrame() and copies it to the renderer.
    void endFrame();
    /// The software frame, while one is in use (tests read its redraw figures).
    const SoftFrame* softFrame() const { return soft_.get(); }

    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Renderer* renderer_;
    bool unshared_ = false;
    bool inFrame_ = false;
    std::unique_ptr<SoftFrame> soft_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::desktop
