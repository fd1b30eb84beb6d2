#pragma once
// Sends meshes to SDL_RenderGeometry, merging consecutive meshes that use the same
// texture into one call.
//
// On SDL's software renderer every triangle gets vertices of its own: that renderer looks
// for pairs of consecutive triangles sharing two indices that it can draw as one
// rectangle, and mistakes some pairs of a fan for one, dropping both triangles.

#include <SDL.h>

#include <vector>

#include "Mesh.h"

namespace platform::desktop {

class GpuBatch {
  public:
    explicit GpuBatch(SDL_Renderer* renderer);
    GpuBatch(const GpuBatch&) = delete;
    GpuBatch& operator=(const GpuBatch&) = delete;

    /// Queues a mesh drawn with a texture (null: vertex colours only).
    void draw(const Mesh& mesh, SDL_Texture* texture = nullptr);
    /// Sends what is queued. Call before anything else draws to the renderer, and at the
    /// end of the frame.
    void flush();

    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Renderer* renderer_;
    bool unshared_ = false;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::desktop
