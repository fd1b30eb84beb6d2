/*
 * Collects meshes and gets them drawn in one of two ways, chosen by beginFrame(). Inside a
 * software frame draws go to soft_, and endFrame() finishes the picture. Otherwise they gather in
 * vertices_ and indices_ until the texture changes or flush() is called. The caller must flush
 * before drawing to the renderer by other means.
 */
#include "GpuBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/software/SoftFrame.h"

namespace platform::desktop {
namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GpuBatch::GpuBatch(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer), window_(window) {
    SDL_RendererInfo info;
    // If the renderer cannot be queried, it is treated as an accelerated one.
    unshared_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

GpuBatch::~GpuBatch() = default;

bool GpuBatch::beginFrame(int width, int height, Color clear) {
    // Must be false before the flush() below, which would otherwise throw the queued triangles
    // away instead of sending them.
    inFrame_ = false;
    lastInSoftware_ = false;
    if (!unshared_) {
        return false;
    }
    flush();
    // Made on first use and then kept, as replay() needs draws from the frame before.
    if (!soft_) {
        soft_ = std::make_unique<SoftFrame>(renderer_, window_);
    }
    // Packed as opaque ARGB: red 1, green 0.5 and blue 0 give 0xffff8000.
    const std::uint32_t argb = 0xff000000u | static_cast<std::uint32_t>(channel(clear.r)) << 16 |
                               static_cast<std::uint32_t>(channel(clear.g)) << 8 |
                               static_cast<std::uint32_t>(channel(clear.b));
    // When this fails, the frame goes on through the ordinary queue and the caller clears the
    // target.
    inFrame_ = soft_->begin(width, height, argb);
    lastInSoftware_ = inFrame_;
    return inFrame_;
}

void GpuBatch::endFrame() {
    if (inFrame_) {
        inFrame_ = false;
        soft_->finish();
    } else {
        flush();
    }
}

bool GpuBatch::replay(std::uint64_t key, const SoftImage* image) {
    return inFrame_ && soft_->replay(key, image);
}

void GpuBatch::prepare(const Mesh& mesh, const SoftImage* image, SoftFrame::Prepared& out) const {
    if (soft_) {
        soft_->prepare(mesh, image, out);
    }
}

void GpuBatch::draw(const SoftFrame::Prepared& prepared, const SoftImage* image,
                    std::uint64_t key) {
    if (inFrame_) {
        soft_->add(prepared, image, key);
    }
}

bool GpuBatch::kept(std::uint64_t key, const SoftImage* image) const {
    return inFrame_ && soft_->kept(key, image);
}

void GpuBatch::parallel(int count, const std::function<void(int)>& job) {
    if (inFrame_) {
        soft_->parallel(count, job);
        return;
    }
    for (int i = 0; i < count; ++i) {
        job(i);
    }
}

void GpuBatch::draw(const Mesh& mesh, SDL_Texture* texture, const SoftImage* image) {
    // Key 0 marks a draw that cannot be replayed.
    draw(mesh, texture, image, 0);
}

void GpuBatch::draw(const Mesh& mesh, SDL_Texture* texture, const SoftImage* image,
                    std::uint64_t key) {
    if (inFrame_) {
        if (texture == nullptr || image != nullptr) {
            soft_->add(mesh, image, key);
        }
        return;
    }
    if (mesh.empty()) {
        return;
    }
    // One geometry call takes one texture, so meshes with textures A, A, B need two calls.
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    auto convert = [](const Vertex& v) {
        SDL_Vertex out;
        out.position = {v.x, v.y};
        out.color = {channel(v.color.r), channel(v.color.g), channel(v.color.b),
                     channel(v.color.a)};
        out.tex_coord = {v.u, v.v};
        return out;
    };
    if (unshared_) {
        // Vertices are repeated per index: a quad of 4 vertices and 6 indices queues 6 vertices.
        for (int i : mesh.indices) {
            SDL_Vertex v = convert(mesh.vertices[static_cast<std::size_t>(i)]);
            // That renderer truncates positions to whole pixels; half a pixel more makes
            // it round them instead.
            v.position.x += 0.5f;
            v.position.y += 0.5f;
            indices_.push_back(static_cast<int>(vertices_.size()));
            vertices_.push_back(v);
        }
        return;
    }
    // Mesh indices count from 0, so they are shifted past what is queued: after 4 vertices, index
    // 2 becomes 6.
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : mesh.vertices) {
        vertices_.push_back(convert(v));
    }
    for (int i : mesh.indices) {
        indices_.push_back(base + i);
    }
}

void GpuBatch::flush() {
    if (!indices_.empty() && !inFrame_) {
        if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0) {
            // Reported once per run, or a lasting failure would fill the log with every batch.
            static bool reported = false;
            if (!reported) {
                reported = true;
                log::error(std::string("drawing failed: ") + SDL_GetError());
            }
        }
    }
    // Emptied even after a failure, so the same triangles are not sent again.
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform::desktop
