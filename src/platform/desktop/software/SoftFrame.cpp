#include "platform/software/SoftFrame.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::desktop {
namespace {

constexpr int kTile = 32;
// Rows a drawing thread takes at a time: whole tiles, and enough bands for the threads to
// share a full redraw evenly.
constexpr int kBandRows = kTile;
// Drawing threads at most, the caller included: a frame is a few milliseconds of work,
// so more only adds waking and waiting.
constexpr unsigned kMostThreads = 8;
// A redraw of less than this share of the frame (1 / n) is drawn by the caller alone.
constexpr std::int64_t kShareOutFraction = 8;
// Triangles covering fewer pixels than this hide too little to be worth tracking.
constexpr std::int64_t kOccluderPixels = 512;
// Triangles smaller than this are drawn whole, hidden parts included.
constexpr std::int64_t kHiddenPixels = 4096;

std::uint64_t mix(std::uint64_t h, std::uint64_t value) {
    h ^= value * 0x9e3779b97f4a7c15ull;
    h = (h << 29) | (h >> 35);
    return h * 0xbf58476d1ce4e5b9ull;
}

// GpuBatch's conversion, lround(clamp(v) * 255), without the library call: in double the
// float product plus a half is exact, so truncating it rounds halves away from zero too.
std::uint32_t channel(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): exact for these values, as above
    return scaled >= 0.0f ? static_cast<std::uint32_t>(static_cast<double>(scaled) + 0.5) : 0u;
}

std::uint32_t packColor(const Color& c) {
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

// A vertex as SDL_RenderGeometry hands it to the software renderer: the position moved by
// half a pixel (that renderer truncates, the half pixel makes it round), truncated to a
// whole pixel and put in fixed point; texture coordinates scaled to texels, truncated.
SoftVertex toSoft(const Vertex& v, const SoftImage* image, std::uint32_t color) {
    SoftVertex out;
    out.x = static_cast<int>(v.x + 0.5f) * 2;  // NOLINT(bugprone-incorrect-roundings): as SDL does
    out.y = static_cast<int>(v.y + 0.5f) * 2;  // NOLINT(bugprone-incorrect-roundings): as SDL does
    if (image != nullptr) {
        out.u = static_cast<int>(v.u * static_cast<float>(image->width));
        out.v = static_cast<int>(v.v * static_cast<float>(image->height));
    }
    out.color = color;
    return out;
}

// A triangle's area in whole pixels, as far as coveredPixels() needs it: positions are in
// half pixels, so the cross product is eight times the area. Worked out once, with the
// triangle's box, rather than for every band and pass that asks.
std::uint32_t areaInPixels(const SoftVertex* v) {
    const std::int64_t cross =
        std::llabs(static_cast<std::int64_t>(v[1].x - v[0].x) * (v[2].y - v[0].y) -
                   static_cast<std::int64_t>(v[1].y - v[0].y) * (v[2].x - v[0].x));
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(cross / 8, std::numeric_limits<std::uint32_t>::max()));
}

// About how many pixels of `box` a triangle of `area` pixels covers: the smaller of the
// box and the area plus a pixel along each side of the box (a thin sliver across a large
// box covers few of its pixels).
std::int64_t coveredPixels(const PixelBox& box, std::uint32_t area) {
    const std::int64_t boxArea = static_cast<std::int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
    return std::min(boxArea, std::int64_t{area} + (box.x1 - box.x0) + (box.y1 - box.y0));
}

}  // namespace

SoftFrame::Helpers::Helpers(int count) {
    for (int i = 1; i <= count; ++i) {
        threads_.emplace_back([this, i] {
            std::uint64_t seen = 0;
            for (;;) {
                const std::function<void(int)>* job = nullptr;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                    if (stop_) {
                        return;
                    }
                    seen = generation_;
                    job = job_;
                    if (job == nullptr) {
                        continue;  // woke after the job was over: nothing to join
                    }
                    ++active_;
                }
                (*job)(i);
                std::lock_guard<std::mutex> lock(mutex_);
                if (--active_ == 0) {
                    done_.notify_one();
                }
            }
        });
    }
}

SoftFrame::Helpers::~Helpers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void SoftFrame::Helpers::run(const std::function<void(int)>& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        ++generation_;
    }
    wake_.notify_all();
    // Jobs take their work from a shared counter, so once the caller's own share ends
    // nothing is left to start: helpers that have not joined by then (not scheduled yet,
    // on a busy machine) are not waited for, only those still working.
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;
    done_.wait(lock, [&] { return active_ == 0; });
}

SoftFrame::~SoftFrame() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

bool SoftFrame::begin(int width, int height, std::uint32_t clearArgb) {
    if (width != width_ || height != height_) {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        tilesX_ = (width_ + kTile - 1) / kTile;
        tilesY_ = (height_ + kTile - 1) / kTile;
        // A surface of the new size is found by openOutput().
        target_.resize(surfaceOf_ ? 0 : width_, surfaceOf_ ? 0 : height_);
        surface_ = nullptr;
        retained_.clear();  // clipped to the old size
        kept_.clear();
        paintedTiles_.clear();  // numbered in the old rows of tiles
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        valid_ = false;
    }
    vertices_.clear();
    boxes_.clear();
    items_.clear();
    Item clear;
    clear.box = {0, 0, width_, height_};
    clear.clear = true;
    clear.clearArgb = clearArgb;
    clear.hash = mix(0x636c656172ull, clearArgb);
    items_.push_back(clear);
    return openOutput();
}

void SoftFrame::append(const Prepared& kept, const SoftImage* image) {
    Item item;
    item.count = static_cast<std::uint32_t>(kept.vertices.size());
    item.vertices = kept.vertices.data();
    item.boxes = kept.boxes.data();
    item.image = image;
    item.box = kept.box;
    item.hash = kept.hash;
    items_.push_back(item);
}

namespace {

// The cores this process may run on, which a CPU affinity mask or a container's limit can
// make fewer than the machine has: more drawing threads than that only take turns.
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

SoftFrame::Helpers& SoftFrame::helpers() {
    if (!helpers_) {
        const unsigned cores = usableCores();
        helpers_ =
            std::make_unique<Helpers>(static_cast<int>(std::clamp(cores, 1u, kMostThreads)) - 1);
        hidden_.resize(static_cast<std::size_t>(helpers_->count()) + 1);
    }
    return *helpers_;
}

void SoftFrame::parallel(int count, const std::function<void(int)>& job) {
    if (count <= 1) {
        for (int i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
    // Small pieces taken in turn, so an expensive one does not hold up the rest.
    std::atomic<int> next{0};
    helpers().run([&](int) {
        for (int i = next++; i < count; i = next++) {
            job(i);
        }
    });
}

bool SoftFrame::kept(std::uint64_t key, const SoftImage* image) const {
    const std::uint64_t imageId = image != nullptr ? image->id : 0;
    if (auto now = kept_.find(key); now != kept_.end()) {
        return now->second.imageId == imageId;
    }
    auto last = retained_.find(key);
    return last != retained_.end() && last->second.imageId == imageId;
}

bool SoftFrame::replay(std::uint64_t key, const SoftImage* image) {
    const std::uint64_t imageId = image != nullptr ? image->id : 0;
    if (auto now = kept_.find(key); now != kept_.end()) {
        if (now->second.imageId != imageId) {
            return false;
        }
        if (!now->second.vertices.empty()) {
            append(now->second, image);
        }
        return true;
    }
    auto last = retained_.find(key);
    if (last == retained_.end() || last->second.imageId != imageId) {
        return false;
    }
    if (!last->second.vertices.empty()) {
        append(last->second, image);
    }
    kept_.insert(retained_.extract(last));
    return true;
}

void SoftFrame::add(const Mesh& mesh, const SoftImage* image, std::uint64_t key) {
    const std::size_t firstItem = items_.size();
    addMesh(mesh, image);
    // What is kept this frame stays as it is until the frame is drawn: items replayed from
    // it read it in place. A second draw under one key is the same mesh, which a hash of
    // everything it is made from names.
    if (key == 0 || kept_.contains(key)) {
        return;
    }
    Prepared& kept = kept_[key];
    kept.imageId = image != nullptr ? image->id : 0;
    kept.vertices.clear();
    kept.boxes.clear();
    if (items_.size() > firstItem) {
        const Item& item = items_.back();
        kept.vertices.assign(vertices_.begin() + item.first,
                             vertices_.begin() + item.first + item.count);
        kept.boxes.assign(boxes_.begin() + item.first / 3,
                          boxes_.begin() + (item.first + item.count) / 3);
        kept.box = item.box;
        kept.hash = item.hash;
    }
}

bool SoftFrame::convert(const Mesh& mesh, const SoftImage* image, std::vector<SoftVertex>& vertices,
                        std::vector<TriangleBox>& boxes, PixelBox& box, std::uint64_t& hash) const {
    if (mesh.indices.size() < 3) {
        return false;
    }
    // SDL_RenderGeometry refuses texture coordinates outside 0..1 and draws nothing.
    if (image != nullptr) {
        for (const Vertex& v : mesh.vertices) {
            if (!(v.u >= 0.0f && v.u <= 1.0f && v.v >= 0.0f && v.v <= 1.0f)) {
                return false;
            }
        }
    }
    const std::size_t first = vertices.size();
    box = {width_, height_, 0, 0};
    std::uint64_t h = mix(0x747269ull, image != nullptr ? image->id : 0);
    const PixelBox screen{0, 0, width_, height_};
    // Each vertex is converted once, though the triangles of a fan or a ring share most of
    // theirs two or three times. Meshes mostly repeat one or two colours; each is packed
    // once. (Scratch per thread: any thread may prepare a mesh.)
    thread_local std::vector<SoftVertex> soft;
    soft.resize(mesh.vertices.size());
    Color lastColor{-1.0f, -1.0f, -1.0f, -1.0f};
    std::uint32_t lastPacked = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& source = mesh.vertices[i];
        const Color& c = source.color;
        if (c.r != lastColor.r || c.g != lastColor.g || c.b != lastColor.b || c.a != lastColor.a) {
            lastColor = c;
            lastPacked = packColor(c);
        }
        soft[i] = toSoft(source, image, lastPacked);
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const SoftVertex tri[3] = {soft[static_cast<std::size_t>(mesh.indices[i])],
                                   soft[static_cast<std::size_t>(mesh.indices[i + 1])],
                                   soft[static_cast<std::size_t>(mesh.indices[i + 2])]};
        const PixelBox b = triangleBounds(tri[0], tri[1], tri[2]).intersect(screen);
        const std::int64_t area =
            static_cast<std::int64_t>(tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) -
            static_cast<std::int64_t>(tri[1].y - tri[0].y) * (tri[2].x - tri[0].x);
        if (b.empty() || area == 0) {
            continue;  // draws no pixel
        }
        box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
               std::max(box.y1, b.y1)};
        boxes.push_back({b, areaInPixels(tri)});
        for (const SoftVertex& v : tri) {
            // Texel coordinates stay below 2^16: they share a word with the colour.
            h = mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32 |
                           static_cast<std::uint32_t>(v.y));
            h = mix(h, (static_cast<std::uint64_t>(v.color) << 32) ^
                           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.u)) << 16) ^
                           static_cast<std::uint32_t>(v.v));
            vertices.push_back(v);
        }
    }
    hash = h;
    return vertices.size() > first;
}

void SoftFrame::addMesh(const Mesh& mesh, const SoftImage* image) {
    Item item;
    item.first = static_cast<std::uint32_t>(vertices_.size());
    item.image = image;
    if (convert(mesh, image, vertices_, boxes_, item.box, item.hash)) {
        item.count = static_cast<std::uint32_t>(vertices_.size()) - item.first;
        items_.push_back(item);
    }
}

void SoftFrame::prepare(const Mesh& mesh, const SoftImage* image, Prepared& out) const {
    out.vertices.clear();
    out.boxes.clear();
    out.imageId = image != nullptr ? image->id : 0;
    out.box = {};
    out.hash = 0;
    convert(mesh, image, out.vertices, out.boxes, out.box, out.hash);
}

void SoftFrame::add(const Prepared& prepared, const SoftImage* image, std::uint64_t key) {
    if (!prepared.vertices.empty()) {
        append(prepared, image);
    }
    if (key != 0 && !kept_.contains(key)) {
        kept_.emplace(key, prepared);
    }
}

void SoftFrame::findOccluders(const PixelBox& reach, const std::vector<Ref>& refs,
                              Occluders& hidden) const {
    // Large opaque triangles first: what they will paint over is not drawn before them
    // (the ground under the road, a panel's shadow under the panel).
    hidden.reset(reach);
    for (const Ref& ref : refs) {
        if (ref.vertex == kClear) {
            continue;
        }
        const PixelBox b = ref.box.intersect(reach);
        const Item& item = items_[ref.item];
        const SoftVertex* v = item.vertices + ref.vertex;
        if (!b.empty() && coveredPixels(b, ref.area) >= kOccluderPixels &&
            Occluders::overwrites(v, item.image)) {
            hidden.add(v, static_cast<int>(ref.item));
        }
    }
}

void SoftFrame::drawRegion(const PixelBox& region, const std::vector<Ref>& refs,
                           const Occluders& hidden) {
    for (const Ref& ref : refs) {
        const Item& item = items_[ref.item];
        const int k = static_cast<int>(ref.item);
        if (ref.vertex == kClear) {
            target_.fill(region, item.clearArgb, hidden, k);
        } else if (const PixelBox b = ref.box.intersect(region); !b.empty()) {
            // Asking what hides each row costs more than a small triangle's pixels do.
            const SoftVertex* v = item.vertices + ref.vertex;
            const Occluders* hiding =
                coveredPixels(b, ref.area) >= kHiddenPixels ? &hidden : nullptr;
            if (item.image != nullptr) {
                target_.blitTriangle(v, *item.image, region, hiding, k);
            } else {
                target_.fillTriangle(v, region, hiding, k);
            }
        }
    }
}

bool SoftFrame::openOutput() {
    if (!surfaceOf_) {
        return openTexture();
    }
    // SDL makes a window's surface again when the window changes size, and then it holds
    // nothing of the last frame.
    SDL_Surface* surface = surfaceOf_();
    if (surface == nullptr || surface->w != width_ || surface->h != height_) {
        surface_ = nullptr;
        target_.resize(0, 0);  // not a surface SDL may have freed
        return false;
    }
    if (surface != surface_ || surface->pixels != surfacePixels_ ||
        surface->format->format != outputFormat_) {
        surface_ = surface;
        surfacePixels_ = surface->pixels;
        outputFormat_ = surface->format->format;
        // A surface that takes the frame's bytes as they are, row by row, is the kept
        // picture itself, drawn into where it changed: no copy at all. Any other (another
        // format, rows that do not fall on whole pixels, pixels only to be had locked)
        // gets what changed blitted from the picture kept in memory.
        const Uint32 format = surface->format->format;
        drawsInSurface_ =
            (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
            !SDL_MUSTLOCK(surface) && surface->pitch % static_cast<int>(sizeof(std::uint32_t)) == 0;
        if (drawsInSurface_) {
            target_.attach(static_cast<std::uint32_t*>(surface->pixels), width_, height_,
                           surface->pitch / static_cast<int>(sizeof(std::uint32_t)));
        } else {
            target_.resize(width_, height_);
        }
        valid_ = false;
    }
    return true;
}

bool SoftFrame::openTexture() {
    if (texture_ == nullptr) {
        // The frame's pixels are 0xAARRGGBB and opaque. A window whose surface is the same
        // without alpha (RGB888, as X11's and the dummy driver's are) gets them in its own
        // format, so that SDL's copy to it is a plain copy: from ARGB8888 it converts every
        // pixel.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_);
            window != nullptr && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
            format = SDL_PIXELFORMAT_RGB888;
        }
        texture_ =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_ == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        valid_ = false;
    }
    return true;
}

void SoftFrame::copyRows(const PixelBox& rows, Uint8* pixels, int pitch) const {
    const auto bytes = static_cast<std::size_t>(rows.x1 - rows.x0) * sizeof(std::uint32_t);
    Uint8* out =
        pixels + static_cast<std::ptrdiff_t>(rows.y0) * pitch +
        static_cast<std::ptrdiff_t>(rows.x0) * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
    for (int y = rows.y0; y < rows.y1; ++y, out += pitch) {
        std::memcpy(out, target_.row(y) + rows.x0, bytes);
    }
}

bool SoftFrame::blitToSurface(const std::vector<PixelBox>& regions) {
    // SDL's blit converts to any format, locks what must be locked and keeps to the pitch.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        target_.row(0), width_, height_, 32, width_ * static_cast<int>(sizeof(std::uint32_t)),
        SDL_PIXELFORMAT_ARGB8888);
    if (picture == nullptr) {
        return false;
    }
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    bool shown = true;
    for (const PixelBox& r : regions) {
        SDL_Rect from{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_Rect to = from;
        shown = SDL_BlitSurface(picture, &from, surface_, &to) == 0 && shown;
    }
    SDL_FreeSurface(picture);
    return shown;
}

void SoftFrame::fileIntoBands() {
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    bands_.resize(static_cast<std::size_t>(bands));
    for (std::vector<Ref>& band : bands_) {
        band.clear();
    }
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const Item& item = items_[k];
        const auto index = static_cast<std::uint32_t>(k);
        if (item.clear) {
            for (std::vector<Ref>& band : bands_) {
                band.push_back({index, kClear, 0, item.box});
            }
            continue;
        }
        for (std::uint32_t v = 0; v < item.count; v += 3) {
            const TriangleBox& t = item.boxes[v / 3];
            for (int band = t.box.y0 / kBandRows; band <= (t.box.y1 - 1) / kBandRows; ++band) {
                bands_[static_cast<std::size_t>(band)].push_back({index, v, t.area, t.box});
            }
        }
    }
}

void SoftFrame::drawBand(int band, const std::vector<PixelBox>& regions, Occluders& hidden) {
    const PixelBox rows{0, band * kBandRows, width_, std::min((band + 1) * kBandRows, height_)};
    // The occluders are found once for all the band's dirty parts, over their reach.
    PixelBox reach{width_, rows.y1, 0, rows.y0};
    for (const PixelBox& r : regions) {
        if (const PixelBox part = r.intersect(rows); !part.empty()) {
            reach = {std::min(reach.x0, part.x0), std::min(reach.y0, part.y0),
                     std::max(reach.x1, part.x1), std::max(reach.y1, part.y1)};
        }
    }
    if (reach.empty()) {
        return;
    }
    const std::vector<Ref>& refs = bands_[static_cast<std::size_t>(band)];
    findOccluders(reach, refs, hidden);
    for (const PixelBox& r : regions) {
        if (const PixelBox part = r.intersect(rows); !part.empty()) {
            drawRegion(part, refs, hidden);
        }
    }
}

bool SoftFrame::drawShared(const std::vector<PixelBox>& regions) {
    // Bands of tile rows, taken in turn by the threads; each draws the dirty parts of its
    // band and, for a texture, copies the band into it while it is still in the cache.
    // (Locking the texture promises nothing about what it held, so every row is written.)
    Uint8* pixels = nullptr;
    int pitch = 0;
    if (!surfaceOf_) {
        void* locked = nullptr;
        if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) {
            return false;
        }
        pixels = static_cast<Uint8*>(locked);
    }
    helpers();
    const int bands = static_cast<int>(bands_.size());
    std::atomic<int> nextBand{0};
    helpers().run([&](int thread) {
        Occluders& hidden = hidden_[static_cast<std::size_t>(thread)];
        for (int band = nextBand++; band < bands; band = nextBand++) {
            drawBand(band, regions, hidden);
            if (pixels != nullptr) {
                copyRows({0, band * kBandRows, width_, std::min((band + 1) * kBandRows, height_)},
                         pixels, pitch);
            }
        }
    });
    if (pixels != nullptr) {
        SDL_UnlockTexture(texture_);
        return true;
    }
    return drawsInSurface_ || blitToSurface(regions);
}

void SoftFrame::findCovers() {
    // The tiles an item paints all of depend on nothing but the item, so they are found the
    // first frame it is asked about and kept by its hash while it is still there: a panel
    // standing still over a moving world costs a look-up a frame.
    paintedTilesNow_.clear();
    // From the last item back, so a tile is settled by the first item found painting it.
    for (std::size_t k = items_.size() - 1; k >= 1; --k) {
        const Item& item = items_[k];
        // A tile under an item that was not there last frame is drawn again whichever item
        // settles it, and an earlier one that paints it all serves as well for the next
        // frame's comparison: the world's items under a moving camera are all new, so
        // this leaves out most of the search.
        if (valid_ && !std::binary_search(shownItems_.begin(), shownItems_.end(), item.hash)) {
            continue;
        }
        // The tiles wholly inside the item's pixels; a tile cut by the window's edge counts
        // as whole when the item reaches that edge.
        const PixelBox b = item.box.intersect({0, 0, width_, height_});
        const int tx0 = (b.x0 + kTile - 1) / kTile;
        const int ty0 = (b.y0 + kTile - 1) / kTile;
        const int tx1 = b.x1 >= width_ ? tilesX_ : b.x1 / kTile;
        const int ty1 = b.y1 >= height_ ? tilesY_ : b.y1 / kTile;
        if (tx0 >= tx1 || ty0 >= ty1) {
            continue;
        }
        auto found = paintedTilesNow_.find(item.hash);
        if (found == paintedTilesNow_.end()) {
            if (auto last = paintedTiles_.find(item.hash); last != paintedTiles_.end()) {
                found = paintedTilesNow_.insert(paintedTiles_.extract(last)).position;
            }
        }
        // Only the tiles still asked about: dirty ones without a later item painting them.
        const auto open = [&](std::size_t t) { return dirty_[t] != 0 && coveredFrom_[t] == 0; };
        bool asked = false;
        for (int ty = ty0; ty < ty1 && !asked; ++ty) {
            for (int tx = tx0; tx < tx1 && !asked; ++tx) {
                asked = open(static_cast<std::size_t>(ty) * tilesX_ + tx);
            }
        }
        if (!asked) {
            continue;
        }
        if (found == paintedTilesNow_.end()) {
            found = paintedTilesNow_.emplace(item.hash, std::vector<std::uint32_t>()).first;
            findPaintedTiles(item, static_cast<int>(k), {tx0, ty0, tx1, ty1}, found->second);
        }
        for (const std::uint32_t t : found->second) {
            if (open(t)) {
                coveredFrom_[t] = static_cast<std::uint32_t>(k);
            }
        }
    }
    paintedTiles_.swap(paintedTilesNow_);
}

void SoftFrame::findPaintedTiles(const Item& item, int k, const PixelBox& tiles,
                                 std::vector<std::uint32_t>& painted) {
    const PixelBox region{tiles.x0 * kTile, tiles.y0 * kTile, std::min(tiles.x1 * kTile, width_),
                          std::min(tiles.y1 * kTile, height_)};
    cover_.reset(region);
    bool paints = false;
    for (std::uint32_t v = 0; v < item.count; v += 3) {
        const SoftVertex* tri = item.vertices + v;
        if (!item.boxes[v / 3].box.intersect(region).empty() &&
            Occluders::overwrites(tri, item.image)) {
            cover_.add(tri, k);
            paints = true;
        }
    }
    if (!paints) {
        return;
    }
    for (int ty = tiles.y0; ty < tiles.y1; ++ty) {
        findCoveredTiles(ty, tiles.x0, tiles.x1);
        for (int tx = tiles.x0; tx < tiles.x1; ++tx) {
            if (tileCovered_[static_cast<std::size_t>(tx - tiles.x0)] != 0) {
                painted.push_back(static_cast<std::uint32_t>(ty * tilesX_ + tx));
            }
        }
    }
}

void SoftFrame::findCoveredTiles(int ty, int tx0, int tx1) {
    tileCovered_.assign(static_cast<std::size_t>(tx1 - tx0), 1);
    for (int y = ty * kTile; y < std::min((ty + 1) * kTile, height_); ++y) {
        cover_.painted(y, runs_);
        // Runs and tiles both go left to right, so one pass over each does.
        std::size_t r = 0;
        for (int tx = tx0; tx < tx1; ++tx) {
            const int x0 = tx * kTile;
            const int x1 = std::min(x0 + kTile, width_) - 1;
            while (r < runs_.size() && runs_[r].x1 < x0) {
                ++r;
            }
            if (r == runs_.size() || runs_[r].x0 > x0 || runs_[r].x1 < x1) {
                tileCovered_[static_cast<std::size_t>(tx - tx0)] = 0;
            }
        }
    }
}

void SoftFrame::hashTiles(std::vector<std::uint64_t>& hashes, bool onlyDirty) const {
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const Item& item = items_[k];
        const int tx0 = item.box.x0 / kTile;
        const int ty0 = item.box.y0 / kTile;
        const int tx1 = (item.box.x1 - 1) / kTile;
        const int ty1 = (item.box.y1 - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty) {
            const std::size_t first = static_cast<std::size_t>(ty) * tilesX_;
            for (int tx = tx0; tx <= tx1; ++tx) {
                const std::size_t t = first + tx;
                if (!onlyDirty || (dirty_[t] != 0 && k >= coveredFrom_[t])) {
                    hashes[t] = mix(hashes[t], item.hash);
                }
            }
        }
    }
}

void SoftFrame::findDirtyTiles() {
    const std::size_t count = static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_);
    tiles_.assign(count, 0x6b657262ull);
    hashTiles(tiles_, false);
    dirty_.resize(count);
    bool any = false;
    for (std::size_t t = 0; t < count; ++t) {
        dirty_[t] = !valid_ || tiles_[t] != shown_[t] ? 1 : 0;
        any = any || dirty_[t] != 0;
    }
    // A tile whose items all hash as before has its picture; one that changed may still
    // have it when what changed lies under an item painting all of the tile. Its hash
    // from that item on is the same function of the items as the full one, so a tile
    // unchanged keeps the one it had.
    coveredTiles_.assign(count, 0x636f766572ull);
    if (!any) {
        coveredTiles_ = shownCovered_;
        return;
    }
    coveredFrom_.assign(count, 0);
    findCovers();
    hashTiles(coveredTiles_, true);
    for (std::size_t t = 0; t < count; ++t) {
        if (dirty_[t] == 0) {
            coveredTiles_[t] = shownCovered_[t];
        } else if (valid_ && coveredTiles_[t] == shownCovered_[t]) {
            dirty_[t] = 0;
        }
    }
}

void SoftFrame::finish() {
    for (Item& item : items_) {
        if (item.vertices == nullptr && !item.clear) {
            item.vertices = vertices_.data() + item.first;
            item.boxes = boxes_.data() + item.first / 3;
        }
    }
    redrawn_ = 0;
    findDirtyTiles();
    // Dirty tiles, joined into runs along each tile row and runs of equal extent into
    // taller rectangles, so a full redraw is one pass over each triangle.
    std::vector<PixelBox> regions;
    std::vector<PixelBox> open;
    for (int ty = 0; ty < tilesY_; ++ty) {
        std::vector<PixelBox> runs;
        for (int tx = 0; tx < tilesX_;) {
            const std::size_t t = static_cast<std::size_t>(ty) * tilesX_ + tx;
            if (dirty_[t] == 0) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < tilesX_) {
                const std::size_t u = static_cast<std::size_t>(ty) * tilesX_ + end;
                if (dirty_[u] == 0) {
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
        regions.insert(regions.end(), open.begin(), open.end());
        open = std::move(next);
    }
    regions.insert(regions.end(), open.begin(), open.end());

    std::int64_t dirty = 0;
    for (const PixelBox& r : regions) {
        dirty += static_cast<std::int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
    }
    redrawn_ = dirty;
    if (dirty > 0) {
        fileIntoBands();
        if (dirty * kShareOutFraction < static_cast<std::int64_t>(width_) * height_) {
            // A few tiles: not worth waking the helpers. The output keeps the rest.
            hidden_.resize(std::max<std::size_t>(hidden_.size(), 1));
            for (int band = 0; band < static_cast<int>(bands_.size()); ++band) {
                drawBand(band, regions, hidden_[0]);
            }
            if (!surfaceOf_) {
                for (const PixelBox& r : regions) {
                    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                    SDL_UpdateTexture(texture_, &rect, target_.row(r.y0) + r.x0,
                                      width_ * static_cast<int>(sizeof(std::uint32_t)));
                }
            } else if (!drawsInSurface_ && !blitToSurface(regions)) {
                valid_ = false;
                return;
            }
        } else if (!drawShared(regions)) {
            valid_ = false;
            return;
        }
    }
    shown_.swap(tiles_);
    shownCovered_.swap(coveredTiles_);
    shownItems_.clear();
    for (const Item& item : items_) {
        shownItems_.push_back(item.hash);
    }
    std::sort(shownItems_.begin(), shownItems_.end());
    // What was not drawn this frame is not kept for the next.
    retained_.swap(kept_);
    kept_.clear();
    valid_ = true;
    if (!surfaceOf_) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
}

}  // namespace platform::desktop
