// The UI model the game drives: fills, buttons, toggles and their groups, sliders, animators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::GameObject;

// Drives the UI components straight from C++, without a scene file, and watches what they call
// through Counter. The fixture registers Counter and its Hit operation by name, so a Binding that
// carries those two strings ends in Counter::Hit: hits counts the calls and last keeps the latest
// argument. Tests change a component either through a setter, as game code does, or through click,
// press and slide, as a player does. The count tells the two paths apart, since a setter is
// expected to leave it alone.
struct Counter : platform::Behaviour {
    int hits = 0;
    int last = -1;
    void Hit(int n) {
        ++hits;
        last = n;
    }
};

class UiModel : public testing_support::EngineFixture {
  protected:
    // Bindings find their operation by these strings, so the registration has to come before a
    // test clicks anything. GoogleTest builds a new fixture for each test, which is why it sits in
    // the constructor.
    UiModel() { engine().types().add<Counter>("Counter").op("Hit", &Counter::Hit); }

    // The binding holds a plain pointer to target, so the object must outlive it, and it needs a
    // Counter component for Hit to land on. kind says which field of the argument is in use, so it
    // is set together with i.
    platform::Binding hit(GameObject& target, int n) {
        platform::Binding b;
        b.target = &target;
        b.type = "Counter";
        b.operation = "Hit";
        b.argument.kind = platform::ArgKind::Int;
        b.argument.i = n;
        return b;
    }
};

TEST_F(UiModel, ImageFillStaysWithinZeroAndOne) {
    auto& image = engine().createObject("Gauge").addComponent<platform::Image>();
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0.5f},
                 {-0.05f, 0.0f},
                 {7.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; here it must become 0. The expected results are exact in binary, which is why
    // EXPECT_EQ will do for floats.
    for (const auto& c : cases) {
        image.setFill(c.in);
        EXPECT_EQ(image.fill(), c.out) << c.in;
    }
}

TEST_F(UiModel, ButtonCallsItsBindingsOnlyWhileInteractableAndActive) {
    auto& logic = engine().createObject("Logic");
    auto& counter = logic.addComponent<Counter>();
    auto& panel = engine().createObject("Panel");
    auto& button = engine()
                       .createObject("Go", &panel)
                       .addComponent<platform::Button>([&](platform::Button& b) {
                           b.bindings = {hit(logic, 3), hit(logic, 4)};
                       });

    EXPECT_TRUE(button.click());
    // One click runs both bindings, so hits goes from 0 to 2, and last is 4 because the binding
    // with 3 ran first.
    EXPECT_EQ(counter.hits, 2);
    EXPECT_EQ(counter.last, 4) << "bindings run in order";
    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    panel.setActive(false);
    // The button itself was not switched off; its parent panel was. The count still at 2 below
    // shows that neither refused click ran a binding.
    EXPECT_FALSE(button.click()) << "inactive in the hierarchy";
    EXPECT_EQ(counter.hits, 2);

    panel.setActive(true);
    platform::Binding show;
    show.target = &logic;
    // This names the object itself rather than one of its components. Assigning the list below
    // replaces both Hit bindings, so the click does nothing but deactivate logic.
    show.type = "GameObject";
    show.operation = "SetActive";
    show.argument.kind = platform::ArgKind::Bool;
    show.argument.b = false;
    button.bindings = {show};
    button.click();
    EXPECT_FALSE(logic.activeSelf()) << "the engine's own activate/deactivate";
}

TEST_F(UiModel, MissingTargetsOrOperationsAreLoggedAndSkipped) {
    auto& logic = engine().createObject("Logic");
    logic.addComponent<Counter>();
    platform::Binding none = hit(logic, 1);
    none.target = nullptr;
    // Target and type are valid here and the operation is unknown, so the failure comes from the
    // lookup of the name. The log is expected to give it as Type.operation.
    platform::Binding wrong = hit(logic, 1);
    wrong.operation = "Miss";
    EXPECT_FALSE(platform::invokeBinding(none));
    EXPECT_FALSE(platform::invokeBinding(wrong));
    EXPECT_TRUE(loggedError("Counter.Miss"));
}

TEST_F(UiModel, TogglesPressedByAPlayerCallTheirBindingsAndGroupsKeepOneOn) {
    auto& logic = engine().createObject("Logic");
    auto& counter = logic.addComponent<Counter>();
    auto& group = engine().createObject("Modes");
    std::vector<platform::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The lambda captures i by reference, so it has to run before the loop moves on. Toggle 0
        // then carries argument 0, toggle 1 carries 1 and toggle 2 carries 2.
        toggles.push_back(&engine()
                               .createObject("Mode", &group)
                               .addComponent<platform::Toggle>(
                                   [&](platform::Toggle& t) { t.bindings = {hit(logic, i)}; }));
    }
    toggles[1]->setIsOn(true);
    EXPECT_EQ(counter.hits, 0) << "setting the state from code calls nothing";

    toggles[0]->press();
    EXPECT_TRUE(toggles[0]->isOn() && toggles[1]->isOn())
        << "without a group each toggle stands alone";
    EXPECT_EQ(counter.last, 0);

    // The group joins the parent after the toggles exist and while 0 and 1 are both on. Pressing 2
    // must clear both.
    group.addComponent<platform::ToggleGroup>();
    toggles[2]->press();
    EXPECT_FALSE(toggles[0]->isOn() || toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // One hit came from pressing toggle 0 and one from pressing toggle 2. The toggles that the
    // group switched off added none.
    EXPECT_EQ(counter.hits, 2);
    toggles[0]->setIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn()) << "code leaves the others alone";
    toggles[1]->interactable = false;
    EXPECT_FALSE(toggles[1]->press());
    EXPECT_FALSE(toggles[1]->isOn());
}

TEST_F(UiModel, SliderSnapsToItsStepsAndCallsItsBindingsOnlyOnAPlayersChange) {
    auto& logic = engine().createObject("Logic");
    auto& counter = logic.addComponent<Counter>();
    auto& slider = engine().createObject("Volume").addComponent<platform::Slider>(
        [&](platform::Slider& s) { s.bindings = {hit(logic, 1)}; });
    const struct {
        float in, out;
    } cases[] = {{0.44f, 0.4f},
                 {0.46f, 0.5f},
                 {-3.0f, 0.0f},
                 {9.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // With the slider's default steps the values fall on tenths: 0.44 goes down to 0.4 and 0.46 up
    // to 0.5. Tenths are not exact in binary, hence EXPECT_FLOAT_EQ.
    for (const auto& c : cases) {
        slider.setValue(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.out) << c.in;
    }
    EXPECT_EQ(counter.hits, 0) << "a value set from code calls nothing";

    EXPECT_TRUE(slider.slide(0.3f));
    EXPECT_EQ(counter.hits, 1);
    // The result says that the slider took the input, not that its value moved: 0.31 snaps back to
    // 0.3, so slide returns true and no binding runs.
    EXPECT_TRUE(slider.slide(0.31f));
    EXPECT_EQ(counter.hits, 1) << "the same step again is no change";
    // Increase counts as a player's change: 0.3 to 0.4 brings hits to 2. The later setValue adds
    // nothing, nor does an Increase at 1.
    slider.Increase();
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    slider.setValue(1.0f);
    slider.Increase();
    EXPECT_EQ(counter.hits, 2) << "past the end is no change";
    slider.interactable = false;
    EXPECT_FALSE(slider.slide(0.0f));
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(UiModel, APressOnASliderTrackSetsTheValueUnderTheKnobsCentre) {
    auto& slider = engine().createObject("Volume").addComponent<platform::Slider>(
        [](platform::Slider& s) { s.steps = 0; });
    // A track 220 wide and 20 tall: the knob's centre runs from x = 110 to x = 310.
    const platform::ui::PixelRect track{100.0f, 50.0f, 220.0f, 20.0f};
    const struct {
        float x, value;
    } cases[] = {{110.0f, 0.0f}, {210.0f, 0.5f}, {310.0f, 1.0f}, {100.0f, 0.0f}, {400.0f, 1.0f}};
    // At x = 210 the knob's centre is 100 into a travel of 200, which gives 0.5. At 100 the press
    // is on the track but left of the first centre, and 400 lies beyond its right end at 320; both
    // clamp and still return true.
    for (const auto& c : cases) {
        EXPECT_TRUE(platform::ui::slideTo(slider, track, c.x));
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.x;
    }
}

TEST_F(UiModel, AnimatorRemembersItsStateAndWhenItEnteredIt) {
    auto& gauge =
        engine().createObject("Fuel").addComponent<platform::Animator>([](platform::Animator& a) {
            a.states = {{"Fuel Low", {1, 0, 0, 1}, true}, {"Fuel Full", {}, false}};
        });
    gauge.play("Fuel Full");
    // Time has to pass between the plays, or a state that wrongly restarted would show the same
    // entry time and go unnoticed.
    run(0.5f);
    gauge.play("Fuel Low");
    const double entered = gauge.stateSince();
    run(0.5f);
    gauge.play("Fuel Low");
    EXPECT_EQ(gauge.stateSince(), entered) << "playing the same state again keeps it running";
    EXPECT_EQ(gauge.currentState(), "Fuel Low");
    ASSERT_NE(gauge.currentLook(), nullptr);
    EXPECT_TRUE(gauge.currentLook()->pulse);
    // An unknown name leaves no look at all, so a caller must check currentLook for null before
    // using it.
    gauge.play("Unknown");
    EXPECT_EQ(gauge.currentLook(), nullptr);
}

}  // namespace
