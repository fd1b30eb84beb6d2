// The banner that tells the player their progress is not being saved: it follows the
// preferences store's problem, across scene loads, on top of the scene and out of the way
// of its controls.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/SaveNotice.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::GameObject;

// A store whose problem the test decides.
class TroubledPrefs final : public platform::Prefs {
  public:
    // Empty means values are being saved. The tests assign it between frames, and the engine meets
    // the new text the next time it asks.
    std::string problem;

    std::int32_t getInt(std::string_view key, std::int32_t d) const override {
        return values_.getInt(key, d);
    }
    float getFloat(std::string_view key, float d) const override {
        return values_.getFloat(key, d);
    }
    void setInt(std::string_view key, std::int32_t value) override { values_.setInt(key, value); }
    void setFloat(std::string_view key, float value) override { values_.setFloat(key, value); }
    bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
    std::vector<platform::PrefEntry> all() const override { return values_.all(); }
    // The view points into problem, so a later assignment or clear() can leave an older view
    // dangling; a reader has to ask again or copy the text.
    std::string_view saveProblem() const override { return problem; }

  private:
    platform::MemoryPrefs values_;
};

class SaveNoticeTest : public ::testing::Test {
  protected:
    SaveNoticeTest() {
        platform::Services services;
        services.prefs = &prefs_;
        engine_ = std::make_unique<platform::Engine>(services);
        // A scene with a button at the top of the screen, where the banner goes.
        for (const char* name : {"First", "Second"}) {
            engine_->scenes().addBuilder(name, [](platform::Engine& e) {
                GameObject& top = e.createObject("TopButton");
                // Anchor and pivot are both the top centre, so at one pixel per unit on a
                // 1280-wide screen the button covers x 540 to 740 and y 0 to 40, and the press at
                // (640, 20) further down hits its middle.
                top.addComponent<platform::UiRect>([](platform::UiRect& r) {
                    r.anchorMin = r.anchorMax = {0.5f, 1.0f};
                    r.pivot = {0.5f, 1.0f};
                    r.size = {200.0f, 40.0f};
                });
                top.addComponent<platform::Button>();
            });
        }
    }

    GameObject* banner() const { return engine_->findByPath("/SaveNotice"); }
    std::string bannerText() const {
        // A missing banner or text gives a marker string, so a failed comparison prints what went
        // wrong instead of dereferencing null.
        const auto* text = banner() != nullptr ? banner()->getComponent<platform::Text>() : nullptr;
        return text != nullptr ? platform::shownText(*text, engine_->translations())
                               : "<no banner>";
    }
    // Counts over the roots because a lookup by path would hide a second banner of the same name.
    // A root already asked to be destroyed is left out, since it can still be listed.
    int bannersOnScreen() const {
        int count = 0;
        for (const GameObject* root : engine_->roots()) {
            count += root->name() == "SaveNotice" && !root->destroyRequested() ? 1 : 0;
        }
        return count;
    }

    // Declared before the engine, which is given a pointer to it: members are destroyed in reverse
    // order, so the engine goes first.
    TroubledPrefs prefs_;
    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(SaveNoticeTest, FollowsTheStoresProblemAcrossScenes) {
    ASSERT_TRUE(engine_->loadSceneNow("First"));
    engine_->runFrame(1.0f / 60.0f);
    EXPECT_EQ(banner(), nullptr) << "no banner while values are saved";

    prefs_.problem = "'data/prefs.sqlite' cannot be written (database or disk is full)";
    engine_->runFrame(1.0f / 60.0f);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(bannerText(),
              "Progress will not be saved: 'data/prefs.sqlite' cannot be written (database or "
              "disk is full)");
    EXPECT_TRUE(banner()->persistent());

    ASSERT_TRUE(engine_->loadSceneNow("Second"));
    engine_->runFrame(1.0f / 60.0f);
    EXPECT_EQ(bannersOnScreen(), 1) << "the one banner stays across the load";
    ASSERT_NE(banner(), nullptr);

    prefs_.problem = "'data/prefs.sqlite' can be read but not written (Permission denied)";
    engine_->runFrame(1.0f / 60.0f);
    EXPECT_EQ(bannerText(),
              "Progress will not be saved: 'data/prefs.sqlite' can be read but not written "
              "(Permission denied)");
    EXPECT_EQ(bannersOnScreen(), 1);

    prefs_.problem.clear();  // saved again
    // banner() does not skip objects awaiting destruction as bannersOnScreen() does, so a second
    // frame runs before the lookup has to come back empty.
    engine_->runFrame(1.0f / 60.0f);
    engine_->runFrame(1.0f / 60.0f);
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(SaveNoticeTest, ShowsFromTheFirstSceneOnTopAndLetsPressesThrough) {
    prefs_.problem = "the data folder 'x' cannot be used ('x' is not a directory)";
    ASSERT_TRUE(engine_->loadSceneNow("First"));
    ASSERT_NE(banner(), nullptr) << "there from the first scene, before any frame";

    const std::vector<platform::ui::UiNode> nodes = platform::ui::layoutUi(*engine_, 1280, 720);
    ASSERT_FALSE(nodes.empty());
    const platform::ui::UiNode& last = nodes.back();
    EXPECT_EQ(last.object, banner()) << "drawn after the scene's own UI";
    // The banner's full width and 56 pixels of height cover the whole 40-pixel button, so the
    // point (640, 20) lies inside both rectangles and controlAt must pass over the banner, though
    // it is the last node drawn.
    EXPECT_EQ(last.bounds, (platform::ui::PixelRect{0.0f, 0.0f, 1280.0f, 56.0f}));
    const platform::ui::ControlRef pressed = platform::ui::controlAt(nodes, 640.0f, 20.0f);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed.button, engine_->findByPath("/TopButton")->getComponent<platform::Button>())
        << "a press on the banner reaches the button under it";
}

// With no store there is nothing to report a problem. A frame has to run all the same, and the
// missing store must not itself count as a reason to warn.
TEST(SaveNoticeWithoutStoreTest, AnEngineWithNoStoreShowsNothing) {
    platform::Engine engine{platform::Services{}};
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.findByPath("/SaveNotice"), nullptr);
}

}  // namespace
