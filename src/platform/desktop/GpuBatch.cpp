#include "GpuBatch.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace platform::desktop {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void GpuBatch::draw(const Mesh& mesh, SDL_Texture* texture) {
    if (mesh.empty()) {
        return;
    }
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : mesh.vertices) {
        SDL_Vertex out;
        out.position = {v.x, v.y};
        out.color = {channel(v.color.r), channel(v.color.g), channel(v.color.b),
                     channel(v.color.a)};
        out.tex_coord = {v.u, v.v};
        vertices_.push_back(out);
    }
    for (int i : mesh.indices) {
        indices_.push_back(base + i);
    }
    if (getenv("KFLUSH")) flush();
}

void GpuBatch::flush() {
    if (!indices_.empty()) {
        if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0) {
            static bool reported = false;
            if (!reported) {
                reported = true;
                log::error(std::string("drawing failed: ") + SDL_GetError());
            }
        }
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform::desktop
