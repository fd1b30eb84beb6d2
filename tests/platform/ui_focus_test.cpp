// The keyboard and pad focus: moving it over a grid of buttons, the controls it skips, where
// it starts and where it goes when screens change, confirm and back, sliders, the stick, and
// the pointer hiding its ring.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/core/InputEvents.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiKeys.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::GameObject;
using platform::InputDevice;
using platform::ui::MenuAction;

// Keeps the latest click alone, so a test that expects a new one clears last first; otherwise an
// old name could pass for it.
struct Clicks : platform::Behaviour {
    std::string last;
    void Click(std::string name) { last = std::move(name); }
};

// A 3 x 3 grid of 100 x 60 buttons, 200 px apart, in the middle of a 1280 x 720 canvas;
// each button's click records its name ("B<row><column>").
class UiFocus : public testing_support::EngineFixture {
  protected:
    UiFocus() {
        // The ring counts as shown when the last device was the keyboard. Without this, a test's
        // first direction key might just show the ring instead of moving the focus.
        input_.lastDevice = InputDevice::Keyboard;
        engine().types().add<Clicks>("Clicks").op("Click", &Clicks::Click);
        GameObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<platform::UiRect>([](platform::UiRect& r) {
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.size = {0, 0};
        });
        // Made before the grid, because button() dereferences clicks_ for its binding.
        clicks_ = &engine().createObject("Logic").addComponent<Clicks>();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const std::string name = "B" + std::to_string(row) + std::to_string(col);
                // Offsets run from the canvas centre with y upwards: B00 lands at (-200, 200), top
                // left, B11 at (0, 0) and B22 at (200, -200).
                button(name, {(col - 1) * 200.0f, (1 - row) * 200.0f}, canvas);
            }
        }
    }

    // Makes a button whose binding carries its own name as a string argument, so a click calls
    // Click with that name and last tells which button was pressed.
    platform::Button& button(const std::string& name, platform::Vec2 at, GameObject& parent) {
        GameObject& o = engine().createObject(name, &parent);
        o.addComponent<platform::UiRect>([at](platform::UiRect& r) {
            r.offset = at;
            r.size = {100, 60};
        });
        return o.addComponent<platform::Button>([&](platform::Button& b) {
            platform::Binding binding{&clicks_->gameObject(), "Clicks", "Click", {}};
            binding.argument.kind = platform::ArgKind::String;
            binding.argument.s = name;
            b.bindings.push_back(binding);
        });
    }
    // The name must belong to a direct child of Canvas that has a Button, as both lookups are
    // dereferenced unchecked.
    platform::Button& at(const std::string& name) {
        return *engine().findByPath("/Canvas/" + name)->getComponent<platform::Button>();
    }
    // Laid out afresh on every call, so a change to an object counts in the next check. The size
    // matches the one the key and pad helpers route with.
    std::vector<platform::ui::UiNode> layout() {
        return platform::ui::layoutUi(engine(), 1280, 720);
    }
    // More than a plain read: refresh also settles the focus against the current layout, choosing
    // a start when there is none and leaving a control that can no longer hold it. It answers with
    // an index into the nodes passed in, or a negative one when nothing can take the focus, which
    // becomes an empty string here.
    std::string focused() {
        const auto nodes = layout();
        const int i = engine().uiFocus().refresh(nodes);
        return i < 0 ? "" : nodes[static_cast<std::size_t>(i)].object->name();
    }
    void focusOn(const std::string& name) {
        engine().uiFocus().focus(engine().findByPath("/Canvas/" + name)->id());
    }
    // Records the press, routes it with the device recordKey returned, then releases the key. That
    // device decides whether the ring was showing before this press, which the press itself would
    // otherwise hide.
    void key(const std::string& name) {
        const auto before = platform::recordKey(input_, name, true);
        platform::routePress(engine(), platform::InputDevice::Keyboard, name, false, before, 1280,
                             720);
        platform::recordKey(input_, name, false);
    }
    void pad(const std::string& name) {
        const auto before = platform::recordPadInput(input_, name, true);
        platform::routePress(engine(), platform::InputDevice::Pad, name, false, before, 1280, 720);
        platform::recordPadInput(input_, name, false);
    }

    Clicks* clicks_ = nullptr;
    platform::InputState input_;
};

TEST_F(UiFocus, MovesToTheNearestControlInEachDirectionAndStopsAtTheEdges) {
    // Four moves out of the centre, four against an edge where the focus must stay, and two along
    // the border of the grid.
    const struct {
        const char* from;
        MenuAction direction;
        const char* to;
    } cases[] = {
        {"B11", MenuAction::Up, "B01"},    {"B11", MenuAction::Down, "B21"},
        {"B11", MenuAction::Left, "B10"},  {"B11", MenuAction::Right, "B12"},
        {"B00", MenuAction::Up, "B00"},    {"B00", MenuAction::Left, "B00"},
        {"B22", MenuAction::Down, "B22"},  {"B22", MenuAction::Right, "B22"},
        {"B20", MenuAction::Right, "B21"}, {"B02", MenuAction::Down, "B12"},
    };
    for (const auto& c : cases) {
        // Sets its own start, so one case doesn't depend on where the last one ended.
        focusOn(c.from);
        engine().uiFocus().move(layout(), c.direction);
        EXPECT_EQ(focused(), c.to) << c.from << " " << platform::ui::menuActionName(c.direction);
    }
}

TEST_F(UiFocus, SkipsInactiveUninteractableCoveredAndFocusFreeControls) {
    // The three cases use a row each, so the changes made for one don't disturb the next.
    at("B11").gameObject().setActive(false);
    focusOn("B10");
    engine().uiFocus().move(layout(), MenuAction::Right);
    EXPECT_EQ(focused(), "B12") << "an inactive control is stepped over";

    at("B01").interactable = false;
    focusOn("B00");
    engine().uiFocus().move(layout(), MenuAction::Right);
    EXPECT_EQ(focused(), "B02") << "so is one that is not interactable";

    // A blocking panel over the bottom row's middle, drawn above the grid.
    GameObject& cover = engine().createObject("Cover", engine().findByPath("/Canvas"));
    // Spans x from -70 to 70 and so hides the whole of B21, which reaches from -50 to 50, while
    // B20 and B22 stay clear on either side.
    cover.addComponent<platform::UiRect>([](platform::UiRect& r) {
        r.offset = {0, -200};
        r.size = {140, 100};
        r.blocksInput = true;
    });
    focusOn("B20");
    engine().uiFocus().move(layout(), MenuAction::Right);
    EXPECT_EQ(focused(), "B22") << "and one under a blocking panel";

    engine().findByPath("/Canvas")->getComponent<platform::UiRect>()->takesFocus = false;
    EXPECT_EQ(focused(), "") << "a rect that takes no focus keeps it from all it holds";
}

TEST_F(UiFocus, StartsOnTheMarkedControlGoesToAPopupAndComesBackWhenItCloses) {
    at("B21").focusFirst = true;
    at("B22").focusFirst = true;
    EXPECT_EQ(focused(), "B21") << "the first marked control in draw order";

    GameObject& popup = engine().createObject("Popup", engine().findByPath("/Canvas"));
    // Stretched over the whole canvas and blocking input, the popup covers the grid and leaves
    // Close as the control that can take the focus.
    popup.addComponent<platform::UiRect>([](platform::UiRect& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
        r.blocksInput = true;
    });
    button("Close", {0, 0}, popup).focusFirst = true;
    EXPECT_EQ(focused(), "Close");
    popup.setActive(false);
    EXPECT_EQ(focused(), "B21") << "back to the control focused before the popup";

    // A choice made not interactable by its own press leaves the focus beside it.
    button("Beside", {110, -200}, *engine().findByPath("/Canvas"));
    // Beside is 110 away from B21, nearer than its grid neighbours at 200. B22 is still marked
    // focusFirst, so this also shows that a lost focus goes to what is near and not back to a
    // marked control.
    at("B21").interactable = false;
    EXPECT_EQ(focused(), "Beside");
}

TEST_F(UiFocus, ConfirmPressesTheFocusedControlAndBackTheScreensEscapeControl) {
    // While the ring shows, the focused control comes before this shortcut: Return must click B11
    // and not B02.
    at("B02").key = "Return";  // a shortcut on another control
    at("B22").key = "Escape";
    EXPECT_EQ(focused(), "B00") << "with no control marked, the top-left one";
    for (const char* confirm : {"Return", "Space"}) {
        // Cleared for each key, so that Space can't pass on the click Return left behind.
        clicks_->last.clear();
        focusOn("B11");
        key(confirm);
        EXPECT_EQ(clicks_->last, "B11") << confirm;
    }
    clicks_->last.clear();
    key("Escape");
    EXPECT_EQ(clicks_->last, "B22");

    // The pad: a confirms, b reaches the Escape control when no control names b.
    clicks_->last.clear();
    focusOn("B10");
    pad("a");
    EXPECT_EQ(clicks_->last, "B10");
    pad("b");
    EXPECT_EQ(clicks_->last, "B22");
    // Up from B10 leads to B00, which also proves that pressing B22 through b did not take the
    // focus there; from B22 it would have gone to B12.
    pad("dpup");
    EXPECT_EQ(focused(), "B00");
}

TEST_F(UiFocus, DirectionKeysGoToAControlThatNamesThemAsItsShortcut) {
    // The shortcut wins over the move: B20 is clicked and the focus stays on B11. No control names
    // Right, so that key still moves it.
    at("B20").key = "Left";
    focusOn("B11");
    key("Left");
    EXPECT_EQ(clicks_->last, "B20");
    EXPECT_EQ(focused(), "B11");
    key("Right");
    EXPECT_EQ(focused(), "B12");
}

TEST_F(UiFocus, LeftAndRightMoveAFocusedSliderUpAndDownMoveOn) {
    // Makes room in the centre of the grid for the slider.
    at("B11").gameObject().setActive(false);
    GameObject& o = engine().createObject("Volume", engine().findByPath("/Canvas"));
    o.addComponent<platform::UiRect>([](platform::UiRect& r) { r.size = {100, 40}; });
    // Ten steps make one press worth 0.1: Right takes 0.5 to 0.6, and two Lefts bring it down to
    // 0.4.
    auto& slider = o.addComponent<platform::Slider>([](platform::Slider& s) { s.steps = 10; });
    slider.setValue(0.5f);
    focusOn("Volume");
    key("Right");
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    key("Left");
    key("Left");
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    key("Return");
    EXPECT_EQ(clicks_->last, "") << "a slider takes no confirm";
    key("Up");
    EXPECT_EQ(focused(), "B01");
}

TEST_F(UiFocus, ThePointerHidesTheRingAndTheFirstKeyAfterItOnlyShowsIt) {
    at("B02").key = "Return";
    focusOn("B11");
    // Stands for a pointer moved since the last key. The next key press gets this device as the
    // one before it, so the ring counts as hidden for that press and Return skips the focused B11.
    input_.lastDevice = InputDevice::Mouse;
    EXPECT_FALSE(platform::ui::focusRingShown(input_.lastDevice));
    key("Return");
    EXPECT_EQ(clicks_->last, "B02") << "with the ring hidden, Return is the screen's shortcut";

    // Has to be set again, because the Return press made the keyboard the last device. The first
    // Down does the same, which is why the second one moves.
    input_.lastDevice = InputDevice::Touch;
    key("Down");
    EXPECT_EQ(focused(), "B11") << "the first step shows the ring where it is";
    EXPECT_TRUE(platform::ui::focusRingShown(input_.lastDevice));
    key("Down");
    EXPECT_EQ(focused(), "B21");
}

TEST_F(UiFocus, TheLeftStickStepsOncePerPush) {
    focusOn("B11");
    // With the pad as the last device the ring already shows, so the first push steps instead of
    // just showing it.
    input_.lastDevice = InputDevice::Pad;
    // Fed in one position at a time, since a push is told from a held stick by the positions that
    // came before.
    for (const float x : {0.2f, 0.7f, 0.9f, 0.4f, 0.8f, 0.1f, 0.9f}) {
        input_.leftStick = {x, 0.0f};
        platform::ui::takeLeftStick(engine(), input_, InputDevice::Pad, 1280, 720);
    }
    // Pushed at 0.7 (to B12), held, eased to 0.4 (not back at rest), pushed again: no step;
    // back to 0.1 and pushed: a step, and the grid's edge keeps it at B12.
    EXPECT_EQ(focused(), "B12");
    // Back to rest first, so the push to the left counts as a new one. It makes one step from B12
    // to B11; a second would have ended on B10.
    input_.leftStick = {0.0f, 0.0f};
    platform::ui::takeLeftStick(engine(), input_, InputDevice::Pad, 1280, 720);
    input_.leftStick = {-0.9f, 0.0f};
    platform::ui::takeLeftStick(engine(), input_, InputDevice::Pad, 1280, 720);
    EXPECT_EQ(focused(), "B11");
}

}  // namespace
