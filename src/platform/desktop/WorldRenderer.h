#pragma once
// Draws the ground plane: every enabled Renderer and SpriteRenderer on an active object,
// by layer and then creation order, through the camera. An Animator on the object or
// above it tints what it draws. docs/desktop.md describes each shape and material.

#include <cstdint>
#include <vector>

#include "GpuBatch.h"
#include "PatternCache.h"
#include "PoseInterpolator.h"
#include "WorldView.h"

namespace platform {
class Engine;
class Renderer;
class SpriteRenderer;
}  // namespace platform

namespace platform::desktop {

class WorldRenderer {
  public:
    explicit WorldRenderer(PatternCache& patterns) : patterns_(patterns) {}

    /// Draws the world; `poses` (may be null) places bodies between physics steps.
    void draw(GpuBatch& batch, const Engine& engine, const CameraView& view,
              const PoseInterpolator* poses);

    // One drawable of the frame: what the serial pass works out (placement, colour,
    // pattern, replay key), then the mesh, made by any thread.
    struct Job {
        const Renderer* shape = nullptr;
        const SpriteRenderer* sprite = nullptr;
        Affine2 ground;
        Affine2 toScreen;
        Color colour;
        const PatternCache::Pattern* pattern = nullptr;
        float period = 1.0f;  // world units per pattern repeat
        std::uint64_t key = 0;
        bool kept = false;     // replayed from the last frame, no mesh made
        bool onScreen = true;  // some pixel of it may fall in the window
        Mesh mesh;
        bool prepared = false;          // the mesh converted for the software frame
        SoftFrame::Prepared converted;  // which reads it in place until it is drawn
    };

  private:
    PatternCache& patterns_;
    std::vector<Job> jobs_;  // reused, so the meshes keep their storage
    std::vector<int> todo_;  // the jobs whose mesh is made this frame
    // The view of the last frame: while the camera holds still, each drawable's mesh is
    // kept under a key of everything it is made from and replayed when that is unchanged.
    Affine2 lastView_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace platform::desktop
