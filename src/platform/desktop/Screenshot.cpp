#include "platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "FrameRenderer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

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
    // touches a display even when one is present.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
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
        input.width = width;
        input.height = height;
        input.ui.hovered = controlAtPath(engine, looks.hovered);
        input.ui.pressed = controlAtPath(engine, looks.pressed);
        frame.render(engine, input);
        SDL_RenderFlush(renderer.get());
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        return fail(error, "cannot write " + file.filename().string() + ": " + IMG_GetError());
    }
    return true;
}

}  // namespace platform
