/*
 * Collects a frame's triangles and repaints only the screen tiles whose content differs from the
 * last frame. begin() sizes the buffers and queues the clear, add() converts and hashes each mesh,
 * and finish() folds those hashes into the tiles, redraws the changed regions, uploads them and
 * copies the texture to the renderer. They must be called in that order. The target and the
 * texture keep their pixels between frames, which is what lets unchanged tiles be skipped.
 */
#include "SoftFrame.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

constexpr int kTile = 32;
// Triangles covering fewer pixels than this hide too little to be worth tracking.
constexpr std::int64_t kOccluderPixels = 512;

// The result depends on the order of the values, so two overlapping items that swap places change
// the hash of the tiles they share.
std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
    h ^= value * 0x9e3779b97f4a7c15ull;
    h = (h << 29) | (h >> 35);
    return h * 0xbf58476d1ce4e5b9ull;
}

// GpuBatch's conversion, lround(clamp(v) * 255), without the library call: in double the
// float product plus a half is exact, so truncating it rounds halves away from zero too.
std::uint32_t channel(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // NaN passes through the clamp and fails this comparison, so it becomes 0 instead of reaching
    // an undefined conversion. A value of 0.5 gives 127.5 and so 128.
    return scaled >= 0.0f ? static_cast<std::uint32_t>(static_cast<double>(scaled) + 0.5) : 0u;
}

std::uint32_t packColor(const Color& c) {
    // Red sits in the lowest byte here, unlike the ARGB pixels of the target.
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

// A vertex as SDL_RenderGeometry hands it to the software renderer: the position moved by
// half a pixel (that renderer truncates, the half pixel makes it round), truncated to a
// whole pixel and put in fixed point; texture coordinates scaled to texels, truncated.
SoftVertex toSoft(const Vertex& v, const SoftImage* image, std::uint32_t color) {
    SoftVertex out;
    // The unit is half a pixel, which puts pixel centres on odd numbers: 10.4 becomes 10 and is
    // stored as 20, 10.5 becomes 11 and is stored as 22.
    out.x = static_cast<int>(v.x + 0.5f) * 2;
    out.y = static_cast<int>(v.y + 0.5f) * 2;
    if (image != nullptr) {
        // A coordinate of 1 lands one past the last texel, 64 for a width of 64; blitTriangle()
        // takes one off the largest before sampling.
        out.u = static_cast<int>(v.u * static_cast<float>(image->width));
        out.v = static_cast<int>(v.v * static_cast<float>(image->height));
    }
    out.color = color;
    return out;
}

}  // namespace

SoftFrame::~SoftFrame() {
    // SDL frees a renderer's textures along with it, so this object has to go before its renderer
    // does.
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

bool SoftFrame::begin(int width, int height, std::uint32_t clearArgb) {
    if (width != width_ || height != height_) {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        // Rounded up so that a partial tile counts: a width of 100 needs 4 tiles, the last one 4
        // pixels wide.
        tilesX_ = (width_ + kTile - 1) / kTile;
        tilesY_ = (height_ + kTile - 1) / kTile;
        target_.resize(width_, height_);
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        // The stored tile hashes belong to the old grid and must not be compared with the new one.
        valid_ = false;
    }
    vertices_.clear();
    items_.clear();
    // The clear is the first item and covers the whole screen, so it lies under everything, and a
    // new clear colour marks every tile as changed.
    Item clear;
    clear.box = {0, 0, width_, height_};
    clear.clear = true;
    clear.clearArgb = clearArgb;
    clear.hash = mix(0x636c656172ull, clearArgb);
    items_.push_back(clear);
    return ensureTexture();
}

void SoftFrame::add(const Mesh& mesh, const SoftImage* image) {
    if (mesh.indices.size() < 3) {
        return;
    }
    // SDL_RenderGeometry refuses texture coordinates outside 0..1 and draws nothing.
    if (image != nullptr) {
        for (const Vertex& v : mesh.vertices) {
            // Written as a negated test so that NaN is refused too. One bad vertex drops the whole
            // mesh, even if no index uses it.
            if (!(v.u >= 0.0f && v.u <= 1.0f && v.v >= 0.0f && v.v <= 1.0f)) {
                return;
            }
        }
    }
    Item item;
    item.first = static_cast<std::uint32_t>(vertices_.size());
    // Only the pointer is kept, so the image must live until finish() has drawn it; the mesh's
    // vertices are copied.
    item.image = image;
    // Starts inside out, so the first visible triangle sets all four sides.
    item.box = {width_, height_, 0, 0};
    // The image's id stands for its pixels in the hash: a new image at a reused address still
    // counts as a change, while pixels edited in place would not.
    std::uint64_t h = mix(0x747269ull, image != nullptr ? image->id : 0);
    const PixelBox screen{0, 0, width_, height_};
    // Meshes mostly repeat one or two colours; each is converted once.
    Color lastColor{-1.0f, -1.0f, -1.0f, -1.0f};
    std::uint32_t lastPacked = 0;
    auto packed = [&](const Color& c) {
        if (c.r != lastColor.r || c.g != lastColor.g || c.b != lastColor.b || c.a != lastColor.a) {
            lastColor = c;
            lastPacked = packColor(c);
        }
        return lastPacked;
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        SoftVertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& source = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + k])];
            tri[k] = toSoft(source, image, packed(source.color));
        }
        const PixelBox b = triangleBounds(tri[0], tri[1], tri[2]).intersect(screen);
        const std::int64_t area = static_cast<std::int64_t>(tri[1].x - tri[0].x) *
                                      (tri[2].y - tri[0].y) -
                                  static_cast<std::int64_t>(tri[1].y - tri[0].y) *
                                      (tri[2].x - tri[0].x);
        // Skipped triangles stay out of the hash as well, so movement outside the screen causes no
        // redraw.
        if (b.empty() || area == 0) {
            continue;  // draws no pixel
        }
        item.box = {std::min(item.box.x0, b.x0), std::min(item.box.y0, b.y0),
                    std::max(item.box.x1, b.x1), std::max(item.box.y1, b.y1)};
        for (const SoftVertex& v : tri) {
            // The cast to 32 bits first keeps a negative y from sign-extending over the half that
            // holds x.
            h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32 |
                           static_cast<std::uint32_t>(v.y));
            h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.u)) << 32 |
                           static_cast<std::uint32_t>(v.v));
            h = mix(h, v.color);
            vertices_.push_back(v);
        }
    }
    item.count = static_cast<std::uint32_t>(vertices_.size()) - item.first;
    if (item.count == 0) {
        return;
    }
    item.hash = h;
    items_.push_back(item);
}

void SoftFrame::drawRegion(const PixelBox& region) {
    // Large opaque triangles first: what they will paint over is not drawn before them
    // (the ground under the road, a panel's shadow under the panel).
    hidden_.reset(region);
    const int count = static_cast<int>(items_.size());
    for (int k = 0; k < count; ++k) {
        const Item& item = items_[static_cast<std::size_t>(k)];
        if (item.clear || item.box.intersect(region).empty()) {
            continue;
        }
        const SoftVertex* v = vertices_.data() + item.first;
        for (std::uint32_t i = 0; i < item.count; i += 3) {
            const PixelBox b = triangleBounds(v[i], v[i + 1], v[i + 2]).intersect(region);
            // The size tested is that of the clipped bounding box, so a triangle filling half of a
            // 32 x 16 box still qualifies.
            if (!b.empty() &&
                static_cast<std::int64_t>(b.x1 - b.x0) * (b.y1 - b.y0) >= kOccluderPixels &&
                Occluders::overwrites(v + i, item.image)) {
                hidden_.add(v + i, k);
            }
        }
    }
    // Every occluder is recorded by now, so drawing can follow list order, which blending needs,
    // and pass over pixels that a later item overwrites.
    for (int k = 0; k < count; ++k) {
        const Item& item = items_[static_cast<std::size_t>(k)];
        if (item.box.intersect(region).empty()) {
            continue;
        }
        if (item.clear) {
            target_.fill(region, item.clearArgb, hidden_, k);
            continue;
        }
        const SoftVertex* v = vertices_.data() + item.first;
        for (std::uint32_t i = 0; i < item.count; i += 3) {
            if (item.image != nullptr) {
                target_.blitTriangle(v + i, *item.image, region, &hidden_, k);
            } else {
                target_.fillTriangle(v + i, region, &hidden_, k);
            }
        }
    }
}

bool SoftFrame::ensureTexture() {
    if (texture_ == nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_ == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        // A new texture holds no picture yet, so the next finish() has to upload every tile.
        valid_ = false;
    }
    return true;
}

void SoftFrame::finish() {
    redrawn_ = 0;
    tiles_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_),
                  0x6b657262ull);
    for (const Item& item : items_) {
        const int tx0 = item.box.x0 / kTile;
        const int ty0 = item.box.y0 / kTile;
        // Boxes exclude their right and bottom edges: one ending at x = 64 reaches tile 1, not
        // tile 2. They are already clipped to the screen, so the indices stay within the grid.
        const int tx1 = (item.box.x1 - 1) / kTile;
        const int ty1 = (item.box.y1 - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty) {
            std::uint64_t* row = tiles_.data() + static_cast<std::size_t>(ty) * tilesX_;
            for (int tx = tx0; tx <= tx1; ++tx) {
                // An item's whole hash goes into each tile its box touches. When it moves, the
                // tiles it left lose that hash and differ too, which is how its old image gets
                // erased.
                row[tx] = mix(row[tx], item.hash);
            }
        }
    }
    // Dirty tiles, joined into runs along each tile row and runs of equal extent into
    // taller rectangles, so a full redraw is one pass over each triangle.
    std::vector<PixelBox> regions;
    // Rectangles that reached the previous tile row and may still grow downwards.
    std::vector<PixelBox> open;
    for (int ty = 0; ty < tilesY_; ++ty) {
        std::vector<PixelBox> runs;
        for (int tx = 0; tx < tilesX_;) {
            const std::size_t t = static_cast<std::size_t>(ty) * tilesX_ + tx;
            // The flag is tested first because the stored hashes may be empty or belong to another
            // grid size.
            if (valid_ && tiles_[t] == shown_[t]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < tilesX_) {
                const std::size_t u = static_cast<std::size_t>(ty) * tilesX_ + end;
                if (valid_ && tiles_[u] == shown_[u]) {
                    break;
                }
                ++end;
            }
            runs.push_back({tx * kTile, ty * kTile, std::min(end * kTile, width_),
                            std::min((ty + 1) * kTile, height_)});
            tx = end;
        }
        std::vector<PixelBox> next;
        for (const PixelBox& run : runs) {
            // Only runs of equal left and right edges join: dirty tiles 2 to 4 on rows 1 and 2
            // become one rectangle from (64, 32) to (160, 96).
            auto same = std::find_if(open.begin(), open.end(), [&](const PixelBox& o) {
                return o.x0 == run.x0 && o.x1 == run.x1;
            });
            if (same != open.end()) {
                PixelBox grown = *same;
                grown.y1 = run.y1;
                next.push_back(grown);
                open.erase(same);
            } else {
                next.push_back(run);
            }
        }
        // Continued rectangles have moved to `next`, so what is left here has ended and can be
        // drawn as it is.
        regions.insert(regions.end(), open.begin(), open.end());
        open = std::move(next);
    }
    regions.insert(regions.end(), open.begin(), open.end());

    for (const PixelBox& r : regions) {
        drawRegion(r);
        const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        // The source starts inside the full-width target, so the pitch is that of a whole target
        // row, not of the rectangle.
        SDL_UpdateTexture(texture_, &rect, target_.row(r.y0) + r.x0,
                          width_ * static_cast<int>(sizeof(std::uint32_t)));
        redrawn_ += static_cast<std::int64_t>(rect.w) * rect.h;
    }
    // This frame's hashes become the reference for the next, and the old storage is reused.
    shown_.swap(tiles_);
    valid_ = true;
    // The full texture is copied even when no tile changed, so the renderer receives a complete
    // picture each frame.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace platform::desktop
