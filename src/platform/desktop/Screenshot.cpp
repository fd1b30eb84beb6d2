/*
 * Renders one frame of the engine off screen and stores it as a PNG. A software renderer draws
 * into a surface twice the requested size, each 2 x 2 block is averaged into a second surface, and
 * that one is encoded into a string before the atomic file writer sees it. A failed encoding
 * therefore leaves the target file untouched. The failures found here go through fail(), which
 * fills the caller's message.
 */
#include "platform/desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "FrameRenderer.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace platform {
namespace {

// Returns false in every case, so a failing step can be reported and left in one return statement;
// a null `error` just drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

constexpr int kSupersample = 2;

// Averages each factor x factor block of `from` into one pixel of `to` (both ARGB8888).
void downsample(const SDL_Surface& from, SDL_Surface& to, int factor) {
    // Relies on `from` being at least `factor` times as wide and as high as `to`.
    const int area = factor * factor;
    for (int y = 0; y < to.h; ++y) {
        // The pitch counts bytes and may include padding, so rows are found on byte pointers
        // before the cast to pixels.
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to.pixels) + y * to.pitch);
        for (int x = 0; x < to.w; ++x) {
            Uint32 sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(from.pixels) + (y * factor + j) * from.pitch);
                for (int i = 0; i < factor; ++i) {
                    const Uint32 p = row[x * factor + i];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += (p >> (c * 8)) & 0xffu;
                    }
                }
            }
            Uint32 pixel = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding half the area rounds to nearest: four samples summing to 510 give (510 +
                // 2) / 4 = 128. Four of 255 give 1022 / 4 = 255, so no channel spills into the
                // next one.
                pixel |= ((sum[c] + static_cast<Uint32>(area / 2)) / static_cast<Uint32>(area))
                         << (c * 8);
            }
            out[x] = pixel;
        }
    }
}

// SDL_image writes through an SDL_RWops and does not report every failed write or close
// of a file; encoding into memory leaves the file to a writer that checks them all.
struct MemoryOutput {
    std::string bytes;
    std::size_t at = 0;
};

MemoryOutput& outputOf(SDL_RWops* rw) {
    return *static_cast<MemoryOutput*>(rw->hidden.unknown.data1);
}

bool encodePng(SDL_Surface& picture, std::string& bytes, std::string* error) {
    MemoryOutput output;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return fail(error, std::string("cannot encode the picture: ") + SDL_GetError());
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &output;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(outputOf(self).bytes.size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        MemoryOutput& out = outputOf(self);
        // Anything but SET and CUR counts from the end of the bytes written so far.
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(out.at)
                                                    : static_cast<Sint64>(out.bytes.size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start of the picture");
        }
        // A position past the end is accepted; the next write fills the gap with zero bytes when
        // it resizes.
        out.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(out.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        MemoryOutput& out = outputOf(self);
        const std::size_t n = size * count;
        // Grows only when the write passes the end, so going back to patch a field keeps what
        // follows it: with 100 bytes held, 4 bytes written at 8 end at 12 and the size stays 100.
        if (out.bytes.size() < out.at + n) {
            out.bytes.resize(out.at + n);
        }
        out.bytes.replace(out.at, n, static_cast<const char*>(data), n);
        out.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The 0 keeps SDL_image from closing the stream, so the close below happens exactly once
    // whether or not encoding worked. Closing frees only the SDL_RWops; the bytes stay in
    // `output`.
    const bool encoded = IMG_SavePNG_RW(&picture, rw, 0) == 0;
    SDL_RWclose(rw);
    if (!encoded) {
        return fail(error, std::string("cannot encode the picture: ") + IMG_GetError());
    }
    bytes = std::move(output.bytes);
    return true;
}

// A button wins over a toggle on the same object. An empty path or one that finds nothing leaves
// the reference as it was constructed.
ui::ControlRef controlAtPath(const Engine& engine, const std::string& path) {
    ui::ControlRef ref;
    if (GameObject* o = path.empty() ? nullptr : engine.findByPath(path)) {
        ref.button = o->getComponent<Button>();
        ref.toggle = ref.button == nullptr ? o->getComponent<Toggle>() : nullptr;
    }
    return ref;
}

}  // namespace

bool renderScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height,
                      std::string* error) {
    return renderScreenshot(engine, file, width, height, ScreenshotLooks{}, error);
}

bool renderScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height,
                      const ScreenshotLooks& looks, std::string* error) {
    // The upper bound also holds the doubled surface to 32768 pixels a side.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return fail(error, "the screenshot size " + std::to_string(width) + "x" +
                               std::to_string(height) + " is not usable");
    }
    // A software renderer on a memory surface needs no video driver, so nothing here
    // touches a display even when one is present. The frame is drawn at twice the size and
    // averaged down: the software rasteriser places edges to within about a pixel, which
    // shows on small rounded shapes at the final size but not once halved.
    const int big = kSupersample;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width * big, height * big, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface || !picture) {
        return fail(error, std::string("cannot make the picture: ") + SDL_GetError());
    }
    // Declared after the surface it draws into, so it is destroyed first.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        return fail(error, std::string("cannot start the software renderer: ") + SDL_GetError());
    }
    {
        // The inner block ends the frame renderer's life while the SDL renderer it was given still
        // exists.
        desktop::FrameRenderer frame(renderer.get());
        desktop::FrameInput input;
        input.width = width * big;
        input.height = height * big;
        input.ui.hovered = controlAtPath(engine, looks.hovered);
        input.ui.pressed = controlAtPath(engine, looks.pressed);
        input.adOverlays = looks.adOverlays;
        // The focus follows the screen shown now, as it does before each frame of a window.
        const auto nodes = ui::layoutUi(engine, input.width, input.height);
        engine.uiFocus().refresh(nodes);
        // Only the address is passed on, so the nodes have to outlive render().
        input.uiNodes = &nodes;
        frame.render(engine, input);
        // SDL may hold drawing commands back in a batch; they must have reached the surface before
        // downsample() reads its pixels.
        SDL_RenderFlush(renderer.get());
    }
    downsample(*surface, *picture, big);
    std::string png;
    return encodePng(*picture, png, error) && writeFileAtomically(file, png, error);
}

}  // namespace platform
