/*
 * Draws a frame from back to front through one shared batch: world, UI, ads, then the message. The
 * order of the calls is the stacking order. render() leaves the picture unshown until present(),
 * which takes the window's surface or the renderer depending on how the object was built.
 */
#include "FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "MessageRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiLayout.h"
#include "platform/desktop/SimulatedAdService.h"

namespace platform::desktop {
namespace {

Uint8 channel(float v) {
    // Clamping first keeps 1.2 at 255 instead of wrapping round; 0.5 rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// world_ and ui_ are built from patterns_ and text_, so the class must go on declaring those two
// first.
FrameRenderer::FrameRenderer(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer),
      window_(window),
      batch_(renderer, window),
      patterns_(renderer),
      text_(renderer),
      world_(patterns_),
      ui_(text_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void FrameRenderer::render(const Engine& engine, const FrameInput& input) {
    const CameraView view = cameraView(engine, input.width, input.height);
    // False means no software frame began, so the clearing is done here.
    if (!batch_.beginFrame(input.width, input.height, view.clearColor)) {
        SDL_SetRenderDrawColor(renderer_, channel(view.clearColor.r), channel(view.clearColor.g),
                               channel(view.clearColor.b), 255);
        SDL_RenderClear(renderer_);
    }

    world_.draw(batch_, engine, view, input.poses);
    // Declared outside the branch because nodes may refer to it until the end of the function.
    std::vector<ui::UiNode> laidOut;
    if (input.uiNodes == nullptr) {
        laidOut = ui::layoutUi(engine, input.width, input.height);
    }
    const std::vector<ui::UiNode>& nodes = input.uiNodes != nullptr ? *input.uiNodes : laidOut;
    UiInteraction interaction = input.ui;
    // The ring depends on the device used last; without it the caller's interaction stays as it
    // came.
    if (ui::focusRingShown(inputState().lastDevice)) {
        interaction.focused = engine.uiFocus().focusedId();
    }
    ui_.draw(batch_, nodes, engine.translations(), input.width, input.height, interaction);
    if (input.adOverlays != nullptr) {
        drawAds(batch_, text_, *input.adOverlays, input.width, input.height, input.ads);
    }
    drawMessage(batch_, text_, engine.shownMessage(), input.width, input.height);
    // Queued draws may still name text textures, so the batch ends before text_ does.
    batch_.endFrame();
    text_.endFrame();
}

bool FrameRenderer::present() {
    if (window_ == nullptr) {
        SDL_RenderPresent(renderer_);
        return true;
    }
    if (SDL_UpdateWindowSurface(window_) != 0) {
        // The surface went with a change of size since the frame: the next one is drawn
        // for the new one.
        batch_.forgetPicture();
        return false;
    }
    return true;
}

}  // namespace platform::desktop
