// Layout and input: where anchored rects land at several window sizes, which control a
// press or a shortcut reaches (UiLayout), and the router that turns SDL events into clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopTestEngine.h"
#include "EngineFixture.h"
#include "InputRouter.h"
#include "platform/core/Application.h"
#include "platform/core/DisplaySettings.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineCodecs.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputBindings.h"
#include "platform/core/InputState.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::Button;
using platform::GameObject;
using platform::Toggle;
using platform::UiRect;
using platform::Vec2;
using platform::ui::PixelRect;

// The inputs of one rect. Anchors are fractions of the parent, or of the window for a root,
// counted from the bottom left with y up; the pivot is the same kind of fraction of the rect
// itself. Offset and size are units of a 1280x720 window and grow or shrink with the real one.
// Where the two anchors differ, size is added to the span between them, so a negative size is an
// inset.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{};
    Vec2 size{100, 100};
};

// Makes an object with a UiRect; a null parent puts it directly on the window. Creation order
// matters to the callers: among siblings of one layer, the one made later is drawn later and gets
// the press first.
GameObject& uiObject(platform::Engine& engine, const std::string& name, GameObject* parent,
                     const Placement& placement, bool blocksInput = false, int layer = 0) {
    GameObject& o = engine.createObject(name, parent);
    o.addComponent<UiRect>([&](UiRect& r) {
        r.anchorMin = placement.anchorMin;
        r.anchorMax = placement.anchorMax;
        r.pivot = placement.pivot;
        r.offset = placement.offset;
        r.size = placement.size;
        r.blocksInput = blocksInput;
        r.layer = layer;
    });
    return o;
}

// Both anchors and the pivot are the parent's middle, so x and y move the rect's centre. A
// positive y moves it up, which lowers its pixel y.
Placement centred(float x, float y, float w, float h) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h}};
}

// The anchors span the whole parent, so a size of zero adds nothing to that span and the rect
// covers it exactly.
Placement fullScreen() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// With the default empty key the button has no shortcut, since a lookup for an empty name finds
// nothing.
Button& addButton(GameObject& o, std::string key = "", bool interactable = true) {
    return o.addComponent<Button>([&](Button& b) {
        b.key = std::move(key);
        b.interactable = interactable;
    });
}

// Returns a pointer into the caller's vector, so the vector must stay alive and unchanged while
// the node is used. Null means the layout made no node for the object, as happens for an inactive
// one.
const platform::ui::UiNode* nodeOf(const std::vector<platform::ui::UiNode>& nodes,
                                   const GameObject& o) {
    for (const auto& n : nodes) {
        if (n.object == &o) {
            return &n;
        }
    }
    return nullptr;
}

// --- Layout -----------------------------------------------------------------------------

struct LayoutCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int width;
    int height;
    Placement placement;
    PixelRect expected;
};

// Serves both the parameterized test and the plain TEST_F cases below. Only the TEST_P body may
// call GetParam(), because a TEST_F run has no parameter.
class Layout : public testing_support::EngineFixture,
               public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesAnchoredRectsOnTheWindow) {
    const LayoutCase& c = GetParam();
    GameObject& o = uiObject(engine(), "Panel", nullptr, c.placement);
    const auto nodes = platform::ui::layoutUi(engine(), c.width, c.height);
    const auto* node = nodeOf(nodes, o);
    // Fatal on purpose: the checks that follow dereference the node.
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->bounds.x, c.expected.x);
    EXPECT_FLOAT_EQ(node->bounds.y, c.expected.y);
    EXPECT_FLOAT_EQ(node->bounds.width, c.expected.width);
    EXPECT_FLOAT_EQ(node->bounds.height, c.expected.height);
}

// Anchor and pivot are both the top left corner, so the offset is the margin. The window's scale
// is the smaller of width / 1280 and height / 720: 800x600 gives min(0.625, 0.833) = 0.625, and
// the margin of 16 becomes 10 and the size 62.5 by 31.25.
const Placement kTopLeft{{0, 1}, {0, 1}, {0, 1}, {16, -16}, {100, 50}};
// At 2560x1080 the scale is min(2, 1.5) = 1.5, so the margin is 30 and the size 300 by 150. The
// left edge is then 2560 - 30 - 300 = 2230 and the top 1080 - 30 - 150 = 900.
const Placement kBottomRight{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}};
// Stretched across but not down: the width is the window's less 32 units, the height a plain 80.
// At 1920x1080 the scale is 1.5, which gives 1920 - 48 = 1872 by 120, with 24 px left free at the
// sides and above.
const Placement kTopBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 80}};
// Stretched both ways, with 32 units taken from each dimension and shared by the two sides. At
// 800x600 that is 20 px, so 780 by 580 starting at 10, 10.
const Placement kInset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -32}};

INSTANTIATE_TEST_SUITE_P(
    Windows, Layout,
    ::testing::Values(
        LayoutCase{"TopLeftAtReference", 1280, 720, kTopLeft, {16, 16, 100, 50}},
        LayoutCase{"TopLeftAt1080p", 1920, 1080, kTopLeft, {24, 24, 150, 75}},
        LayoutCase{"TopLeftAt800x600", 800, 600, kTopLeft, {10, 10, 62.5f, 31.25f}},
        LayoutCase{"BottomRightAtReference", 1280, 720, kBottomRight, {1060, 600, 200, 100}},
        LayoutCase{"BottomRightAt800x600", 800, 600, kBottomRight, {662.5f, 525, 125, 62.5f}},
        LayoutCase{"BottomRightOnUltrawide", 2560, 1080, kBottomRight, {2230, 900, 300, 150}},
        LayoutCase{
            "CentredAt800x600", 800, 600, centred(0, 0, 300, 200), {306.25f, 237.5f, 187.5f, 125}},
        LayoutCase{"CentredOffsetIsYUp", 1280, 720, centred(100, 50, 10, 10), {735, 305, 10, 10}},
        LayoutCase{"StretchedBarAt1080p", 1920, 1080, kTopBar, {24, 24, 1872, 120}},
        LayoutCase{"StretchedInsetAt800x600", 800, 600, kInset, {10, 10, 780, 580}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Layout, ChildIsPlacedInsideItsParent) {
    GameObject& panel = uiObject(engine(), "Panel", nullptr, centred(0, 0, 400, 200));
    GameObject& corner =
        uiObject(engine(), "Corner", &panel, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20}});
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    const auto* node = nodeOf(nodes, corner);
    ASSERT_NE(node, nullptr);
    // The panel spans x 440..840, y 260..460; the corner sits 10 px inside its bottom right.
    EXPECT_EQ(node->bounds, (PixelRect{780, 430, 50, 20}));
    // A node names its parent by index into the same list, so the index means something only
    // together with the vector it came from.
    EXPECT_EQ(nodes[static_cast<std::size_t>(node->parent)].object, &panel);
}

// B and C share layer 0 and keep their child order, A follows because of its layer 1, and AChild
// comes straight after A because a subtree stays together. The hidden object gets no node. Hit
// testing depends on this order, as what is drawn last is on top.
TEST_F(Layout, DrawOrderIsParentFirstThenSiblingsByLayerThenChildOrder) {
    GameObject& root = uiObject(engine(), "Root", nullptr, fullScreen());
    GameObject& a = uiObject(engine(), "A", &root, centred(0, 0, 10, 10), false, 1);
    GameObject& b = uiObject(engine(), "B", &root, centred(0, 0, 10, 10), false, 0);
    GameObject& c = uiObject(engine(), "C", &root, centred(0, 0, 10, 10), false, 0);
    GameObject& aChild = uiObject(engine(), "AChild", &a, centred(0, 0, 5, 5));
    GameObject& hidden = uiObject(engine(), "Hidden", &root, centred(0, 0, 10, 10));
    hidden.setActive(false);

    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    std::vector<const GameObject*> order;
    for (const auto& n : nodes) {
        order.push_back(n.object);
    }
    EXPECT_EQ(order, (std::vector<const GameObject*>{&root, &b, &c, &a, &aChild}));
}

// The player's interface scale grows what has room for it; where neighbours would meet or
// an element would leave its parent, the elements sharing that room grow less, and never
// below 100 %.
class InterfaceScale : public testing_support::EngineFixture {
  protected:
    // Applies the player's scale through the application, as a settings change. It has to run
    // before layoutUi, whose result is a snapshot that a later change does not touch.
    void askForScale(float scale) {
        platform::DisplaySettings display;
        display.uiScale = scale;
        engine().app().applyDisplay(display);
    }
};

TEST_F(InterfaceScale, ALonePanelGrowsByTheWholeScale) {
    askForScale(1.5f);
    GameObject& panel = uiObject(engine(), "Panel", nullptr, centred(0, 0, 200, 100));
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    // 200 by 100 times 1.5 is 300 by 150, and growing about the centre puts the corner at 640 -
    // 150 = 490 and 360 - 75 = 285.
    EXPECT_EQ(nodeOf(nodes, panel)->bounds, (PixelRect{490, 285, 300, 150}));
    EXPECT_FLOAT_EQ(nodeOf(nodes, panel)->scale, 1.5f);
}

TEST_F(InterfaceScale, NeighboursOnOneScreenGrowOnlyUntilTheyWouldMeet) {
    askForScale(1.5f);
    // Two buttons at either edge of a screen, 48 px apart at 100 %.
    GameObject& screen = uiObject(engine(), "Screen", nullptr, fullScreen());
    GameObject& left =
        uiObject(engine(), "Left", &screen, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {600, 80}});
    GameObject& right = uiObject(engine(), "Right", &screen,
                                 {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {600, 80}});
    // A child inside one of the two buttons, there to show that the limit found for the parent
    // also holds for what it contains.
    GameObject& label = uiObject(engine(), "Label", &left, centred(0, 0, 500, 40));
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    const PixelRect a = nodeOf(nodes, left)->bounds;
    const PixelRect b = nodeOf(nodes, right)->bounds;
    // Half a pixel of slack, so rounding in the layout does not count as an overlap.
    EXPECT_LE(a.x + a.width, b.x + 0.5f) << "they stay apart";
    // 616 px each at most in a 1280 px window: a scale of 1280 / 1232 at most.
    EXPECT_GT(nodeOf(nodes, left)->scale, 1.0f);
    // The 616 px are the button's 600 and its margin of 16, which grow together. Two of them fill
    // 1232 px of the 1280, which leaves room for a scale of about 1.039 rather than the 1.5 asked
    // for.
    EXPECT_LE(nodeOf(nodes, left)->scale, 1280.0f / 1232.0f + 1e-3f);
    EXPECT_FLOAT_EQ(nodeOf(nodes, right)->scale, nodeOf(nodes, left)->scale);
    EXPECT_LE(nodeOf(nodes, label)->scale, nodeOf(nodes, left)->scale)
        << "children are drawn at no more than their parent's scale";
}

// The panel is 1400 px wide in a 1280 px window, so it overflows before any scaling. The layout
// neither enlarges it nor shrinks it to fit.
TEST_F(InterfaceScale, WhatDoesNotFitAtOneHundredPercentKeepsThatSize) {
    askForScale(1.5f);
    GameObject& wide = uiObject(engine(), "Wide", nullptr, centred(0, 0, 1400, 100));
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_FLOAT_EQ(nodeOf(nodes, wide)->scale, 1.0f);
    EXPECT_FLOAT_EQ(nodeOf(nodes, wide)->bounds.width, 1400.0f);
}

// --- Presses ----------------------------------------------------------------------------

using Presses = testing_support::EngineFixture;

// The first button spans x 540..740 and the second 590..790, so x = 660 lies in both and x = 560
// only in the first. Both are on layer 0, which leaves creation order to decide.
TEST_F(Presses, TopMostOfOverlappingButtonsGetsThePress) {
    GameObject& first = uiObject(engine(), "First", nullptr, centred(0, 0, 200, 100));
    GameObject& second = uiObject(engine(), "Second", nullptr, centred(50, 0, 200, 100));
    Button& under = addButton(first);
    Button& over = addButton(second);
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);

    EXPECT_EQ(platform::ui::controlAt(nodes, 660, 360).button, &over);   // both cover it
    EXPECT_EQ(platform::ui::controlAt(nodes, 560, 360).button, &under);  // only the first
    EXPECT_TRUE(platform::ui::controlAt(nodes, 100, 100).empty());
}

// The first object would lie below by creation order; its layer of 5 against 0 is what brings it
// on top.
TEST_F(Presses, LayerDecidesWhichSiblingIsOnTop) {
    GameObject& first = uiObject(engine(), "First", nullptr, centred(0, 0, 200, 100), false, 5);
    GameObject& second = uiObject(engine(), "Second", nullptr, centred(0, 0, 200, 100));
    Button& raised = addButton(first);
    addButton(second);
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlAt(nodes, 640, 360).button, &raised);
}

TEST_F(Presses, BlockingOverlayHidesWhatIsUnderItButNotItsOwnButtons) {
    GameObject& screenButton = uiObject(engine(), "Play", nullptr, centred(0, 0, 200, 100));
    addButton(screenButton);
    GameObject& overlay =
        uiObject(engine(), "Popup", nullptr, centred(0, 0, 600, 400), /*blocksInput=*/true);
    GameObject& resume = uiObject(engine(), "Resume", &overlay, centred(0, -150, 200, 60));
    Button& resumeButton = addButton(resume);
    GameObject& outside =
        uiObject(engine(), "Corner", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {80, 80}});
    Button& cornerButton = addButton(outside);

    auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    const auto onPlay = platform::ui::pressTargetAt(nodes, 640, 360);
    EXPECT_TRUE(onPlay.control.empty()) << "the press on the button under the popup reached it";
    // An empty control alone could also mean that nothing was hit. The node index tells the two
    // apart: it names the popup as what took the press.
    EXPECT_EQ(nodes[static_cast<std::size_t>(onPlay.node)].object, &overlay);
    EXPECT_EQ(platform::ui::controlAt(nodes, 640, 510).button, &resumeButton);
    EXPECT_EQ(platform::ui::controlAt(nodes, 40, 40).button, &cornerButton);

    overlay.setActive(false);
    // The node list does not follow later changes to the objects, so it has to be made again
    // before the hidden popup stops blocking.
    nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlAt(nodes, 640, 360).button, screenButton.getComponent<Button>());
}

// Four controls share one rect, and the three on top are unusable in different ways: a button that
// is not interactable, a disabled component and a toggle that is not interactable. The press must
// fall through each of them to the first button.
TEST_F(Presses, ControlsThatCannotBePressedLetThePressThrough) {
    GameObject& below = uiObject(engine(), "Below", nullptr, centred(0, 0, 200, 100));
    Button& target = addButton(below);
    GameObject& locked = uiObject(engine(), "Locked", nullptr, centred(0, 0, 200, 100));
    addButton(locked, "", /*interactable=*/false);
    GameObject& off = uiObject(engine(), "Off", nullptr, centred(0, 0, 200, 100));
    addButton(off).setEnabled(false);
    GameObject& toggleObject = uiObject(engine(), "Toggle", nullptr, centred(0, 0, 200, 100));
    toggleObject.addComponent<Toggle>([](Toggle& t) { t.interactable = false; });

    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlAt(nodes, 640, 360).button, &target);
}

// --- Shortcuts --------------------------------------------------------------------------

using Shortcuts = testing_support::EngineFixture;

// Looks the controls up by name in a finished layout, without the router. A control that is locked
// or hidden must be passed over even though its key matches.
TEST_F(Shortcuts, KeyReachesOnlyActiveInteractableControls) {
    GameObject& pauseObject = uiObject(engine(), "Pause", nullptr, centred(0, 0, 60, 60));
    Button& pause = addButton(pauseObject, "P");
    GameObject& lockedObject = uiObject(engine(), "Locked", nullptr, centred(200, 0, 60, 60));
    addButton(lockedObject, "L", /*interactable=*/false);
    GameObject& hiddenObject = uiObject(engine(), "Hidden", nullptr, centred(-200, 0, 60, 60));
    addButton(hiddenObject, "H");
    hiddenObject.setActive(false);

    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlForKey(nodes, "P").button, &pause);
    EXPECT_EQ(platform::ui::controlForKey(nodes, "p").button, &pause) << "names ignore case";
    EXPECT_TRUE(platform::ui::controlForKey(nodes, "L").empty());
    EXPECT_TRUE(platform::ui::controlForKey(nodes, "H").empty());
    EXPECT_TRUE(platform::ui::controlForKey(nodes, "Q").empty());
    EXPECT_TRUE(platform::ui::controlForKey(nodes, "").empty()) << "an empty key names nothing";
}

// Two controls answer Escape, and the popup's wins because it is on top. P has no rival in the
// popup, yet must not work either: the full-screen blocking rect cuts off the shortcuts beneath it
// as it does presses.
TEST_F(Shortcuts, TopMostControlWinsAndPopupsHideTheScreenUnderThem) {
    GameObject& screen = uiObject(engine(), "Back", nullptr, centred(0, 0, 60, 60));
    Button& back = addButton(screen, "Escape");
    GameObject& other = uiObject(engine(), "Pause", nullptr, centred(300, 0, 60, 60));
    Button& pause = addButton(other, "P");
    GameObject& popup = uiObject(engine(), "Popup", nullptr, fullScreen(), /*blocksInput=*/true);
    GameObject& closeObject = uiObject(engine(), "Close", &popup, centred(0, 0, 60, 60));
    Button& close = addButton(closeObject, "Escape");

    auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlForKey(nodes, "Escape").button, &close);
    EXPECT_TRUE(platform::ui::controlForKey(nodes, "P").empty())
        << "a shortcut of the screen under the popup still worked";

    popup.setActive(false);
    nodes = platform::ui::layoutUi(engine(), 1280, 720);
    EXPECT_EQ(platform::ui::controlForKey(nodes, "Escape").button, &back);
    EXPECT_EQ(platform::ui::controlForKey(nodes, "P").button, &pause);
}

// The name is stored as "y" and looked up as "Y", so pad names ignore case as key names do. The
// reference that comes back holds a toggle instead of a button, and activate() switches it.
TEST_F(Shortcuts, PadButtonsReachTogglesToo) {
    GameObject& o = uiObject(engine(), "Music", nullptr, centred(0, 0, 200, 60));
    Toggle& music = o.addComponent<Toggle>([](Toggle& t) { t.padButton = "y"; });
    const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
    const auto ref = platform::ui::controlForPadButton(nodes, "Y");
    EXPECT_EQ(ref.toggle, &music);
    EXPECT_TRUE(ref.activate());
    EXPECT_TRUE(music.isOn());
}

// --- The router -------------------------------------------------------------------------

// Counts clicks through a binding, the way a game operation would receive them.
class ClickCounter : public platform::Component {
  public:
    int clicks = 0;
    void Hit() { ++clicks; }
};

// The device id tells a real mouse from the events SDL makes up out of touches, which carry
// SDL_TOUCH_MOUSEID. The default of 0 stands for a real mouse.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 in a 1280x720 window
// is the point 640, 360. Down and up carry the same finger id, so they belong to one touch.
SDL_Event finger(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A key event as SDL sends it: the physical key and what the layout prints on it. The
// US layout's legend unless told otherwise.
SDL_Event key(SDL_Scancode physical, bool down = true, bool repeat = false,
              SDL_Keycode printed = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = physical;
    e.key.keysym.sym = printed;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// An engine with one button at x 540..740, y 310..410, which answers a click or the Return key and
// counts through a binding. Tests send SDL events and read the result from the counter and from
// the input state.
class Router : public ::testing::Test {
  protected:
    Router() {
        // The binding below finds the operation by these two names, so the type and operation
        // strings must match in both places.
        engine().types().add<ClickCounter>("ClickCounter").op("Hit", &ClickCounter::Hit);
        GameObject& o = uiObject(engine(), "Play", nullptr, centred(0, 0, 200, 100));
        counter = &o.addComponent<ClickCounter>();
        o.addComponent<Button>([&](Button& b) {
            b.key = "Return";
            platform::Binding binding;
            binding.target = &o;
            binding.type = "ClickCounter";
            binding.operation = "Hit";
            b.bindings.push_back(binding);
        });
        // The router needs the window's size to turn a finger's fractions into pixels and to lay
        // out the UI it tests presses against.
        router.setWindow(1280, 720, 1.0f);
    }
    platform::Engine& engine() { return t.engine(); }
    void send(const SDL_Event& e) { router.handle(e, engine()); }

    // Declaration order matters here: the engine and the state are built before the router, which
    // is constructed from the state and the engine's ad service, and they are destroyed after it.
    desktop_test::TestEngine t;
    platform::InputState state;
    platform::desktop::InputRouter router{state, &t.ads()};
    ClickCounter* counter = nullptr;
};

TEST_F(Router, ClickIsAPressAndAReleaseOnTheSameControl) {
    send(mouseButton(true, 640, 360));
    EXPECT_EQ(counter->clicks, 0) << "a button clicks on release, not on press";
    EXPECT_TRUE(state.mouseLeft);
    // A few pixels from the press but still inside the button: a click asks for the same control,
    // not the same point.
    send(mouseButton(false, 650, 370));
    EXPECT_EQ(counter->clicks, 1);

    send(mouseButton(true, 640, 360));
    send(mouseButton(false, 100, 100));
    EXPECT_EQ(counter->clicks, 1) << "sliding off before letting go cancels";

    // This press lands on empty window and arms nothing, so the release over the button has no
    // press to complete.
    send(mouseButton(true, 100, 100));
    send(mouseButton(false, 640, 360));
    EXPECT_EQ(counter->clicks, 1) << "a release alone is not a click";
}

TEST_F(Router, TapCountsOnceAndMadeUpMouseEventsAreIgnored) {
    send(finger(true, 0.5f, 0.5f));
    EXPECT_TRUE(state.mouseLeft) << "a finger down is the pointer held";
    EXPECT_FLOAT_EQ(state.mousePosition.x, 640.0f);
    EXPECT_FLOAT_EQ(state.mousePosition.y, 360.0f);
    // SDL can report one touch a second time as mouse events, placed here between the finger's
    // down and up. If the router took them too, a single tap would count as two clicks.
    send(mouseButton(true, 640, 360, SDL_TOUCH_MOUSEID));
    send(mouseButton(false, 640, 360, SDL_TOUCH_MOUSEID));
    send(finger(false, 0.5f, 0.5f));
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(state.mouseLeft);
}

// The device used last is what on-screen help speaks of; a mouse's motion alone, a made-up
// mouse event from a touch, or a stick resting near its centre does not change it.
TEST_F(Router, RecordsTheDeviceUsedLast) {
    using platform::InputDevice;
    EXPECT_EQ(state.lastDevice, InputDevice::None);
    send(key(SDL_SCANCODE_W));
    EXPECT_EQ(state.lastDevice, InputDevice::Keyboard);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 10;
    send(motion);
    EXPECT_EQ(state.lastDevice, InputDevice::Keyboard);
    send(mouseButton(true, 100, 100));
    send(mouseButton(false, 100, 100));
    EXPECT_EQ(state.lastDevice, InputDevice::Mouse);
    // At 0.1, 0.1 the touch is at pixel 128, 72, away from the button. The made-up mouse press
    // comes after the finger goes down, so it would turn the device back to Mouse if it were not
    // told apart.
    send(finger(true, 0.1f, 0.1f));
    send(mouseButton(true, 100, 100, SDL_TOUCH_MOUSEID));
    send(finger(false, 0.1f, 0.1f));
    EXPECT_EQ(state.lastDevice, InputDevice::Touch);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // Axis values run to 32767, so 3000 is about 9 % of the way and 30000 about 92 %.
    axis.caxis.value = 3000;  // a stick at rest drifts
    send(axis);
    EXPECT_EQ(state.lastDevice, InputDevice::Touch);
    axis.caxis.value = 30000;
    send(axis);
    EXPECT_EQ(state.lastDevice, InputDevice::Pad);
    // Sets the device back to Keyboard first; otherwise the last check would pass on the Pad left
    // over from the stick, whatever the button did.
    send(key(SDL_SCANCODE_S));
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(pad);
    EXPECT_EQ(state.lastDevice, InputDevice::Pad);
}

// A shortcut clicks when the key goes down, unlike the mouse, which clicks on release. The repeat
// that a held key sends and the final key up add nothing, so the three events make one click.
TEST_F(Router, ShortcutClicksOnKeyDownButNotOnRepeat) {
    send(key(SDL_SCANCODE_RETURN));
    EXPECT_TRUE(state.keyHeld("Return"));
    send(key(SDL_SCANCODE_RETURN, true, /*repeat=*/true));
    send(key(SDL_SCANCODE_RETURN, false));
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(state.keyHeld("Return"));
}

TEST_F(Router, OpenAdOverlayTakesEveryPressAndKey) {
    t.ads().initialize();
    t.ads().showInterstitial("EngineAds", "default");
    ASSERT_NE(t.ads().overlay(), nullptr);
    int completed = 0;
    t.ads().subscribe(platform::AdNotice::InterstitialCompleted, this,
                      [&](const std::string&, const std::string&) { ++completed; });

    // The button lies right under this press and answers Return as well, so either would raise the
    // counter if the overlay let it through.
    send(mouseButton(true, 640, 360));
    send(mouseButton(false, 640, 360));
    send(key(SDL_SCANCODE_RETURN));
    EXPECT_EQ(counter->clicks, 0) << "input reached the game under the test ad";

    send(key(SDL_SCANCODE_ESCAPE));
    EXPECT_NE(t.ads().overlay(), nullptr) << "the close control works only after its delay";
    // Moves the engine's time on by exactly the close delay, so the same Escape that was refused
    // before now closes the ad and the completion notice arrives once.
    t.advance(platform::SimulatedAdService::kCloseDelay);
    send(key(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(t.ads().overlay(), nullptr);
    EXPECT_EQ(completed, 1);

    send(mouseButton(true, 640, 360));
    send(mouseButton(false, 640, 360));
    EXPECT_EQ(counter->clicks, 1) << "the game's UI is back once the overlay is closed";
}

// An AZERTY keyboard sends the US W position with the letter Z printed on it: what is held
// is the position, so bindings and shortcuts written "W" work the same, and Z is not held.
TEST_F(Router, KeysAreHeldByTheirPositionWhateverTheLayoutPrints) {
    send(key(SDL_SCANCODE_W, true, false, SDLK_z));
    EXPECT_TRUE(state.keyHeld("W"));
    EXPECT_FALSE(state.keyHeld("Z"));
    send(key(SDL_SCANCODE_W, false, false, SDLK_z));
    EXPECT_FALSE(state.keyHeld("W"));

    // A QWERTZ keyboard's Z position prints Y: the Return-bound control still answers the
    // Return position, and a rebound menu confirm follows the position it was bound to.
    send(key(SDL_SCANCODE_RETURN));
    EXPECT_EQ(counter->clicks, 1);
    // Confirm is rebound to the Z position, and the button is then tied to that action by name, so
    // the next press reaches it through the binding instead of through its own Return key.
    engine().bindings().bind(platform::menuAction(platform::MenuAction::Confirm),
                             platform::BindingSlot::Key, "Z", platform::menuActions());
    engine().findByPath("/Play")->getComponent<Button>()->action = "MenuConfirm";
    send(key(SDL_SCANCODE_Z, true, false, SDLK_y));
    send(key(SDL_SCANCODE_Z, false, false, SDLK_y));
    EXPECT_EQ(counter->clicks, 2);
    // The opposite case: the legend says Z but the position is Y. Matching by legend would raise
    // the count to 3.
    send(key(SDL_SCANCODE_Y, true, false, SDLK_z));
    EXPECT_EQ(counter->clicks, 2) << "the key printed Z on QWERTZ is not the Z position";
}

// The engine's table of bindable keys uses SDL's own names for each position.
TEST(PhysicalKeyNames, AreSdlsScancodeNames) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const std::string_view name = platform::physicalKeyName(code);
        // Positions that are not bindable have an empty name in the table and are skipped; the
        // test asks only that the names given agree with SDL's.
        if (!name.empty()) {
            EXPECT_EQ(name, SDL_GetScancodeName(static_cast<SDL_Scancode>(code))) << code;
        }
    }
    for (std::string_view input : platform::padInputNames()) {
        if (input.find_first_of("-+") != std::string_view::npos || input.ends_with("trigger")) {
            continue;  // an axis direction, not a button
        }
        // SDL wants a null-terminated string, which a string_view does not promise, hence the
        // copy. A name SDL does not know comes back as the invalid button.
        EXPECT_NE(SDL_GameControllerGetButtonFromString(std::string(input).c_str()),
                  SDL_CONTROLLER_BUTTON_INVALID)
            << input;
    }
}

TEST_F(Router, FocusLossReleasesEverythingAndDisarmsThePress) {
    send(key(SDL_SCANCODE_W));
    send(mouseButton(true, 640, 360));
    router.releaseAll();
    EXPECT_FALSE(state.keyHeld("W"));
    EXPECT_FALSE(state.mouseLeft);
    // The release falls on the very button that was pressed, so it would click if releaseAll
    // cleared only the held state and left the press armed.
    send(mouseButton(false, 640, 360));
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(Router, WheelNotchesAddUpUntilTakenAndANaturalScrollCountsTheSameWay) {
    auto wheel = [](int y, bool flipped, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.which = which;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    send(wheel(1, false));
    send(wheel(2, false));
    send(wheel(-1, true));  // a "natural" scroll up reports -1, flipped
    send(wheel(5, false, SDL_TOUCH_MOUSEID));
    // 1 + 2, and the flipped -1 counted as +1, make 4. The 5 notches reported under the touch id
    // are left out. Taking the sum also resets it to zero.
    EXPECT_FLOAT_EQ(state.takeWheel(), 4.0f);
    EXPECT_FLOAT_EQ(state.takeWheel(), 0.0f) << "taken once";
}

TEST(InputStateAccess, HeadlessStateIsEmptyUntilARuntimeInstallsOne) {
    EXPECT_FALSE(platform::inputState().keyHeld("Up"));
    platform::InputState mine;
    mine.keys.insert("Up");
    // The installed state is shared by the whole process while this one is a local, so it must be
    // taken out again before the test ends. The checks in between are EXPECTs, which do not return
    // early, so a failed one still reaches the reset.
    platform::installInputState(&mine);
    EXPECT_TRUE(platform::inputState().keyHeld("up"));
    platform::installInputState(nullptr);
    EXPECT_FALSE(platform::inputState().keyHeld("Up"));
}

}  // namespace
