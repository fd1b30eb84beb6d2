#pragma once
// A whole frame drawn on the CPU for SDL's software renderer, redrawing only what changed.
//
// Every draw is kept as a hashed item; the window is cut into tiles, and only tiles whose
// hash of the items over them differs from last frame are drawn again, so nothing has to
// say what changed. The picture is kept in the window's surface or, for a renderer alone,
// in memory and a streaming texture; a large redraw is shared out in bands of rows between
// the calling thread and helper threads. docs/desktop.md describes it in full.

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/software/Mesh.h"
#include "platform/software/SoftRaster.h"

namespace platform::desktop {

class SoftFrame {
  public:
    /// Draws for `renderer`, or, given a window, into that window's surface (the renderer
    /// then only makes textures; see SoftwareWindow.h).
    explicit SoftFrame(SDL_Renderer* renderer, SDL_Window* window = nullptr) : renderer_(renderer) {
        if (window != nullptr) {
            surfaceOf_ = [window] { return SDL_GetWindowSurface(window); };
        }
    }
    /// Draws into the surface `surfaceOf` gives each frame, which must keep what it holds
    /// while it stays the same surface, as a window's does (tests give surfaces of their
    /// own, in other formats).
    SoftFrame(SDL_Renderer* renderer, std::function<SDL_Surface*()> surfaceOf)
        : renderer_(renderer), surfaceOf_(std::move(surfaceOf)) {}
    ~SoftFrame();
    SoftFrame(const SoftFrame&) = delete;
    SoftFrame& operator=(const SoftFrame&) = delete;

    /// Starts a frame of the given size, cleared to an opaque colour (0xAARRGGBB); false
    /// when the output cannot take such a frame (no texture could be made, or the window's
    /// surface is missing or of another size).
    bool begin(int width, int height, std::uint32_t clearArgb);
    /// Queues a mesh, textured with `image` or (null) in its vertex colours; with a key
    /// (not 0) it is kept for replay() in this frame and the next.
    void add(const Mesh& mesh, const SoftImage* image, std::uint64_t key = 0);
    /// Queues again what add() kept under `key`, if it used the same image.
    bool replay(std::uint64_t key, const SoftImage* image);
    /// Whether replay(key, image) would queue something.
    bool kept(std::uint64_t key, const SoftImage* image) const;
    /// Runs job(0) .. job(count - 1) on the drawing threads.
    void parallel(int count, const std::function<void(int)>& job);
    /// Draws what changed and copies the frame to its output (the renderer, or the part
    /// drawn again to the window's surface).
    void finish();
    /// Forgets that the output holds the last frame, so the next one is drawn and copied
    /// whole: for a window whose surface SDL may have made again at the same size.
    void forgetOutput() { valid_ = false; }

    /// A triangle's pixels on the screen, and its area in whole pixels (rounded down):
    /// what the bands ask of every triangle before drawing any, worked out with the
    /// triangle, while its vertices are at hand.
    struct TriangleBox {
        PixelBox box;
        std::uint32_t area = 0;
    };

    /// A mesh converted for the frame: its triangles as SDL holds them, their pixels and
    /// hash. Made by prepare() on any thread; also what replay() keeps.
    struct Prepared {
        std::vector<SoftVertex> vertices;
        std::vector<TriangleBox> boxes;
        PixelBox box;
        std::uint64_t hash = 0;
        std::uint64_t imageId = 0;
    };
    /// Converts a mesh as add() would, touching nothing of the frame, so any thread may.
    void prepare(const Mesh& mesh, const SoftImage* image, Prepared& out) const;
    /// Queues a prepared mesh (made with the same image), kept under `key` when not 0. The
    /// frame reads it where it is: it must stay as it is until finish().
    void add(const Prepared& prepared, const SoftImage* image, std::uint64_t key);

    /// Pixels drawn again by the last finish(), for tests and benchmarks.
    std::int64_t redrawnPixels() const { return redrawn_; }

  private:
    // Threads that run one job at a time alongside the caller.
    class Helpers {
      public:
        explicit Helpers(int count);
        ~Helpers();
        Helpers(const Helpers&) = delete;
        Helpers& operator=(const Helpers&) = delete;
        int count() const { return static_cast<int>(threads_.size()); }
        /// Runs job(0) on the caller and job(helper) (numbered from 1) on each helper that
        /// joins before the caller's own call ends; returns when every started call has.
        /// Jobs share their work out among themselves, so any number of them may join.
        void run(const std::function<void(int)>& job);

      private:
        std::vector<std::thread> threads_;
        std::mutex mutex_;
        std::condition_variable wake_;
        std::condition_variable done_;
        const std::function<void(int)>* job_ = nullptr;
        std::uint64_t generation_ = 0;
        int active_ = 0;  // helpers inside the job
        bool stop_ = false;
    };

    // A draw of the frame. Its triangles are either its own, converted into vertices_ and
    // boxes_ from `first` on (found there by finish(), once nothing more can move them),
    // or a prepared mesh's, read where they are: a frame's worth of vertices copied once
    // more cost a good part of a busy frame in memory traffic.
    struct Item {
        PixelBox box;
        std::uint32_t first = 0;  // into vertices_, three per triangle, for its own
        std::uint32_t count = 0;
        const SoftVertex* vertices = nullptr;  // count of them
        const TriangleBox* boxes = nullptr;    // one per triangle
        const SoftImage* image = nullptr;
        bool clear = false;
        std::uint32_t clearArgb = 0;
        std::uint64_t hash = 0;
    };

    // A triangle of an item, as filed under each band of rows it reaches, with what the
    // band's passes ask of every triangle before drawing any, so that they read one entry
    // after the other rather than the triangle's vertices and box from elsewhere.
    struct Ref {
        std::uint32_t item;
        std::uint32_t vertex;  // its first vertex among its item's; kClear for the clear
        std::uint32_t area;    // in pixels, rounded down
        PixelBox box;          // its pixels on the screen
    };
    static constexpr std::uint32_t kClear = 0xffffffffu;

    void append(const Prepared& kept, const SoftImage* image);
    void addMesh(const Mesh& mesh, const SoftImage* image);
    bool convert(const Mesh& mesh, const SoftImage* image, std::vector<SoftVertex>& vertices,
                 std::vector<TriangleBox>& boxes, PixelBox& box, std::uint64_t& hash) const;

    void findDirtyTiles();
    void hashTiles(std::vector<std::uint64_t>& hashes, bool onlyDirty) const;
    void findCovers();
    /// The tiles of `tiles` (in tiles, not pixels) that item number k paints all of, into
    /// `painted` as indices into the frame's tiles.
    void findPaintedTiles(const Item& item, int k, const PixelBox& tiles,
                          std::vector<std::uint32_t>& painted);
    /// Which of the tiles tx0 <= tx < tx1 of tile row ty cover_ paints all of, into
    /// tileCovered_.
    void findCoveredTiles(int ty, int tx0, int tx1);
    void findOccluders(const PixelBox& reach, const std::vector<Ref>& refs,
                       Occluders& hidden) const;
    void drawRegion(const PixelBox& region, const std::vector<Ref>& refs, const Occluders& hidden);
    void fileIntoBands();
    void drawBand(int band, const std::vector<PixelBox>& regions, Occluders& hidden);
    bool drawShared(const std::vector<PixelBox>& regions);
    Helpers& helpers();
    bool openOutput();
    bool openTexture();
    /// Copies rows of the picture into a locked texture's pixels, `pitch` bytes a row.
    void copyRows(const PixelBox& rows, Uint8* pixels, int pitch) const;
    /// Blits the regions of the picture in memory into the surface; false when SDL could not.
    bool blitToSurface(const std::vector<PixelBox>& regions);

    SDL_Renderer* renderer_;
    std::function<SDL_Surface*()> surfaceOf_;  // empty: the texture
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // as last seen
    void* surfacePixels_ = nullptr;
    Uint32 outputFormat_ = SDL_PIXELFORMAT_UNKNOWN;  // the surface's
    bool drawsInSurface_ = false;                    // the picture is kept in the surface itself
    int width_ = 0;
    int height_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    SoftTarget target_;
    std::unique_ptr<Helpers> helpers_;
    std::vector<Occluders> hidden_;  // one per drawing thread
    std::vector<SoftVertex> vertices_;
    std::vector<TriangleBox> boxes_;  // each triangle's pixels, on the screen
    std::vector<std::vector<Ref>> bands_;
    std::vector<Item> items_;
    std::unordered_map<std::uint64_t, Prepared> retained_;  // kept last frame
    std::unordered_map<std::uint64_t, Prepared> kept_;      // kept or replayed this frame
    Occluders cover_;  // what one item paints over, for findCovers()
    // Per item hash, the tiles the item paints all of, for the items the cover search asked
    // about last frame and (while it runs) this one.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> paintedTiles_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> paintedTilesNow_;
    std::vector<Occluders::Run> runs_;  // one row of it
    std::vector<char> tileCovered_;     // one row of tiles
    // Per tile: whether it is drawn again, and (when it changed) the last item painting all
    // of it, 0 for none but the clear.
    std::vector<char> dirty_;
    std::vector<std::uint32_t> coveredFrom_;
    // Per tile, the hash of every item over it and the hash from coveredFrom_ on, for this
    // frame and for the retained picture.
    std::vector<std::uint64_t> tiles_;
    std::vector<std::uint64_t> shown_;
    std::vector<std::uint64_t> coveredTiles_;
    std::vector<std::uint64_t> shownCovered_;
    // The retained picture's items' hashes, sorted.
    std::vector<std::uint64_t> shownItems_;
    bool valid_ = false;  // whether shown_ describes target_ and the output holds it
    std::int64_t redrawn_ = 0;
};

}  // namespace platform::desktop
