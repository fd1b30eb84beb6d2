/*
 * Keeps a warning banner on screen while Prefs reports that progress cannot be saved. refresh()
 * compares the current problem with shown_, the one it last handled, and returns at once when
 * nothing has changed. Otherwise it creates the banner, rewords it or destroys it, then updates
 * shown_ for the next call. Null prefs count as having no problem.
 */
#include "platform/core/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/Palette.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tr.h"
#include "platform/core/Ui.h"

namespace platform {
namespace {

// A warning strip across the top of the canvas, above every scene's own UI.
GameObject& makeBanner(Engine& engine) {
    GameObject& banner = engine.createObject(std::string(SaveNotice::kObjectName));
    banner.markPersistent();
    banner.addComponent<UiRect>([](UiRect& rect) {
        rect.anchorMin = {0.0f, 1.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.pivot = {0.5f, 1.0f};
        rect.size = {0.0f, 56.0f};  // two lines of text: the reason names a file
        rect.layer = 1000;
        rect.background = palette::kDanger;
    });
    banner.addComponent<Text>([](Text& text) {
        text.fontSize = palette::kCaptionSize;
        text.color = palette::kTextPrimary;
        text.bold = true;
    });
    return banner;
}

}  // namespace

void SaveNotice::refresh(Engine& engine, const Prefs* prefs) {
    const std::string_view problem = prefs != nullptr ? prefs->saveProblem() : std::string_view();
    if (problem == shown_) {
        return;
    }
    // Looked up by its root path instead of through a kept pointer, so a banner that has gone in
    // the meantime is made again here.
    GameObject* banner = engine.findByPath("/" + std::string(kObjectName));
    if (problem.empty()) {
        if (banner != nullptr) {
            engine.destroy(*banner);
        }
        shown_.clear();
        return;
    }
    if (banner == nullptr) {
        banner = &makeBanner(engine);
    }
    if (Text* text = banner->getComponent<Text>()) {
        text->setMessage(tr("Progress will not be saved: %s"), {std::string(problem)});
    }
    shown_ = problem;
}

}  // namespace platform
