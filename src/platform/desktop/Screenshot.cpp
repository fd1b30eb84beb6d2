#include "platform/desktop/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "FrameRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ui.h"

namespace platform {
namespace {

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
    const int area = factor * factor;
    for (int y = 0; y < to.h; ++y) {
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
                pixel |= ((sum[c] + static_cast<Uint32>(area / 2)) / static_cast<Uint32>(area))
                         << (c * 8);
            }
            out[x] = pixel;
        }
    }
}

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
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        return fail(error, std::string("cannot start the software renderer: ") + SDL_GetError());
    }
    {
        desktop::FrameRenderer frame(renderer.get());
        desktop::FrameInput input;
        input.width = width * big;
        input.height = height * big;
        input.ui.hovered = controlAtPath(engine, looks.hovered);
        input.ui.pressed = controlAtPath(engine, looks.pressed);
        input.adOverlays = looks.adOverlays;
        frame.render(engine, input);
        SDL_RenderFlush(renderer.get());
    }
    downsample(*surface, *picture, big);
    if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0) {
        return fail(error, "cannot write " + file.filename().string() + ": " + IMG_GetError());
    }
    return true;
}

}  // namespace platform
