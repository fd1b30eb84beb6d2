#pragma once
// Sends meshes to the renderer.
//
// Accelerated renderers get SDL_RenderGeometry, consecutive meshes that use the same
// texture merged into one call. On SDL's software renderer a frame between beginFrame()
// and endFrame() is drawn on the CPU instead (SoftFrame.h), with the same pixels and only
// where something changed; outside a frame every triangle gets vertices of its own, since
// that renderer mistakes some pairs of a fan's triangles for a rectangle and drops them.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/software/Mesh.h"
#include "platform/software/SoftFrame.h"
#include "platform/software/SoftRaster.h"

namespace platform::desktop {

/// A key for a draw that can be replayed (GpuBatch::replay): a hash of everything the
/// draw's mesh is made from, so equal keys mean equal meshes.
class DrawKey {
  public:
    explicit DrawKey(std::uint64_t kind) : h_(mix(0x6b65726273696465ull, kind)) {}
    DrawKey& add(std::uint64_t v) {
        h_ = mix(h_, v);
        return *this;
    }
    DrawKey& add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return add(static_cast<std::uint64_t>(bits));
    }
    DrawKey& add(int v) { return add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    DrawKey& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    DrawKey& add(Vec2 v) { return add(v.x).add(v.y); }
    DrawKey& add(const Affine2& m) {
        return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty);
    }
    DrawKey& add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            h_ = mix(h_, static_cast<unsigned char>(c));
        }
        return *this;
    }
    /// Never 0, which stands for "not replayable".
    std::uint64_t value() const { return h_ == 0 ? 1 : h_; }

  private:
    static std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h * 0xff51afd7ed558ccdull;
    }
    std::uint64_t h_;
};

class GpuBatch {
  public:
    /// With a window, a software renderer's frames go straight into the window's surface
    /// (SoftwareWindow.h); the renderer then only makes textures.
    explicit GpuBatch(SDL_Renderer* renderer, SDL_Window* window = nullptr);
    ~GpuBatch();
    GpuBatch(const GpuBatch&) = delete;
    GpuBatch& operator=(const GpuBatch&) = delete;

    /// Queues a mesh drawn with a texture (null: vertex colours only). `image` holds the
    /// texture's pixels for the software frame, which leaves out a texture without one.
    void draw(const Mesh& mesh, SDL_Texture* texture = nullptr, const SoftImage* image = nullptr);
    /// The same, kept under `key` (DrawKey) so that it can be replayed next frame.
    void draw(const Mesh& mesh, SDL_Texture* texture, const SoftImage* image, std::uint64_t key);
    /// Draws again what draw() kept under `key` in this frame or the last one, with the
    /// same image; false (nothing drawn) when there is no such draw, or outside a software
    /// frame, and the caller makes the mesh as usual. Saves making and converting the mesh
    /// of what did not change: a still screen's panels, a world under a camera at rest.
    bool replay(std::uint64_t key, const SoftImage* image = nullptr);
    /// Whether draws can be prepared off this thread (inside a software frame).
    bool prepares() const { return inFrame_; }
    /// Converts a mesh for draw(prepared, ...) below; safe on any thread while prepares().
    void prepare(const Mesh& mesh, const SoftImage* image, SoftFrame::Prepared& out) const;
    /// Queues a prepared mesh, textured with `image` (the one it was prepared with). The
    /// frame reads it in place: it must stay as it is until endFrame().
    void draw(const SoftFrame::Prepared& prepared, const SoftImage* image, std::uint64_t key);
    /// Whether replay(key, image) would draw.
    bool kept(std::uint64_t key, const SoftImage* image = nullptr) const;
    /// Runs job(0) .. job(count - 1), spread over the software frame's threads when there
    /// are some, else here, in order. Jobs must not draw or touch the renderer.
    void parallel(int count, const std::function<void(int)>& job);
    /// Sends what is queued. Call before anything else draws to the renderer, and at the
    /// end of the frame. Inside a software frame, nothing is sent before endFrame().
    void flush();

    /// Starts a whole frame cleared to `clear` (opaque); true when it is drawn on the CPU
    /// (a software renderer), false when the caller clears and draws as usual.
    bool beginFrame(int width, int height, Color clear);
    /// Draws the frame begun with beginFrame() and copies it to the renderer (or to the
    /// window's surface).
    void endFrame();
    /// The window's surface may have been made again: the next frame is drawn whole.
    void forgetPicture() {
        if (soft_) {
            soft_->forgetOutput();
        }
    }
    /// The software frame, while one is in use (tests read its redraw figures).
    const SoftFrame* softFrame() const { return soft_.get(); }
    /// Whether the last frame begun was drawn on the CPU (false when none could start).
    bool lastFrameInSoftware() const { return lastInSoftware_; }

    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Window* window_;
    bool unshared_ = false;
    bool inFrame_ = false;
    bool lastInSoftware_ = false;
    std::unique_ptr<SoftFrame> soft_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::desktop
