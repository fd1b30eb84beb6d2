// The player's bindings: what is saved and read back, bad saved values, one key doing one
// thing (the swap), the menu's lookup, controls naming an action, and physical keys against
// the names a layout prints.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/BindingHints.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputBindings.h"
#include "platform/core/InputEvents.h"
#include "platform/core/MessageCatalogue.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::BindingSlot;
using platform::InputAction;
using platform::InputDevice;
using platform::MenuAction;

// A small group of the kind a package declares: two controls sharing nothing by default.
constexpr InputAction kGroup[] = {
    {"Gas", "Gas", "W", "Up", "righttrigger"},
    {"Stop", "Stop", "S", "Down", "lefttrigger"},
    {"Horn", "Horn", "H", "", "y"},
};
// These are references into kGroup, not copies. conflictWith answers with a pointer to an action,
// and the tests compare it with addresses in the array, so identity matters.
const InputAction& gas = kGroup[0];
const InputAction& stop = kGroup[1];
const InputAction& horn = kGroup[2];

class Bindings : public testing_support::EngineFixture {
  protected:
    // Adding the group to the engine lets a hint such as {Horn} or a button's action find its
    // control by id. Calls to bind still pass kGroup themselves, because that argument sets which
    // controls a new key may clash with.
    void SetUp() override { engine().bindings().addActions(kGroup); }
    platform::InputBindings& b() { return engine().bindings(); }
    // INT_MIN stands for "nothing saved". Zero could not, since it is what a cleared slot saves,
    // and small negative numbers are used below as bad saved values.
    int saved(const InputAction& a, BindingSlot s) {
        return engine().prefs().getInt(platform::InputBindings::savedKey(a, s), INT_MIN);
    }
    // Counts messages that contain the key anywhere, each once however often it is mentioned.
    int logLinesAbout(const std::string& key) {
        int n = 0;
        for (const std::string& m : messages()) {
            n += m.find(key) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Bindings, DefaultsUntilSavedThenTheSavedCodesReadBack) {
    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "W");
    EXPECT_EQ(b().bound(gas, BindingSlot::AltKey), "Up");
    EXPECT_EQ(b().bound(gas, BindingSlot::Pad), "righttrigger");
    EXPECT_EQ(saved(gas, BindingSlot::Key), INT_MIN) << "reading saves nothing";

    ASSERT_TRUE(b().bind(gas, BindingSlot::Key, "i", kGroup));  // any case
    // Binding an empty name clears the slot. That is saved as 0, which is different from saving
    // nothing: an unsaved slot would go back to its default, Up.
    ASSERT_TRUE(b().bind(gas, BindingSlot::AltKey, "", kGroup));
    ASSERT_TRUE(b().bind(gas, BindingSlot::Pad, "a", kGroup));
    EXPECT_EQ(saved(gas, BindingSlot::Key), 12) << "the HID usage of the key right of U";
    EXPECT_EQ(saved(gas, BindingSlot::AltKey), 0) << "cleared";
    EXPECT_EQ(saved(gas, BindingSlot::Pad), platform::padInputCode("a"));
    // Here the preference names and codes are spelled out instead of going through savedKey. If
    // either changed, bindings players have already saved would no longer be found or would mean
    // another key, and checks that use savedKey on both sides would not notice.
    EXPECT_EQ(engine().prefs().getInt("KeyBindingGas", 0), 12);
    EXPECT_EQ(engine().prefs().getInt("PadBindingGas", 0), 1);

    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "I");
    EXPECT_EQ(b().bound(gas, BindingSlot::AltKey), "");
    EXPECT_TRUE(b().answersKey(gas, "I"));
    EXPECT_FALSE(b().answersKey(gas, "W"));
    EXPECT_FALSE(b().answersKey(gas, "Up"));
    EXPECT_TRUE(b().answersPad(gas, "A"));

    EXPECT_FALSE(b().bind(gas, BindingSlot::Key, "PrintScreen", kGroup)) << "not bindable";
    EXPECT_FALSE(b().bind(gas, BindingSlot::Pad, "W", kGroup)) << "a key is no pad input";
    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "I") << "a refused bind changes nothing";
}

TEST_F(Bindings, ASavedNumberThatNamesNothingIsTheDefaultWithOneLogLine) {
    struct Case {
        BindingSlot slot;
        int value;
    };
    // Negative, unassigned, a key that is not bindable, past every key, past every input.
    const Case cases[] = {{BindingSlot::Key, -5}, {BindingSlot::Key, 3},
                          {BindingSlot::Key, 70}, {BindingSlot::AltKey, 100000},
                          {BindingSlot::Pad, 99}, {BindingSlot::Pad, -1}};
    // Several cases write to the same preference, so the order matters to the log count. For the
    // first key slot, -5 finds no earlier line and adds one; 3 and then 70 find that line and add
    // none. The second key and the pad input each get a line of their own.
    for (const Case& c : cases) {
        const std::string key = platform::InputBindings::savedKey(stop, c.slot);
        engine().prefs().setInt(key, c.value);
        const int before = logLinesAbout(key);
        // Reading three times is what tells one line per key from one line per read.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b().bound(stop, c.slot), platform::InputBindings::defaultOf(stop, c.slot))
                << key << " = " << c.value;
        }
        EXPECT_EQ(logLinesAbout(key) - before, before == 0 ? 1 : 0)
            << key << " = " << c.value << ": one line per key, not one per read";
    }
    // Falling back to the default does not write it: 70, the last bad value set for this slot, is
    // still in the preferences.
    EXPECT_EQ(saved(stop, BindingSlot::Key), 70) << "the bad value is left for the next bind";
}

TEST_F(Bindings, TakingAnotherControlsKeySwapsAndSaysWhichControlMoved) {
    platform::InputBindings::Displaced moved;
    // Gas starts with W and Up, Stop with S and Down. Gas asks for S, so Stop is handed the W that
    // Gas gives up, and moved reports it so that a menu can tell the player.
    ASSERT_TRUE(b().bind(gas, BindingSlot::Key, "S", kGroup, &moved));
    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "S");
    EXPECT_EQ(b().bound(stop, BindingSlot::Key), "W") << "the old holder takes W in exchange";
    ASSERT_NE(moved.action, nullptr);
    EXPECT_EQ(moved.action->id, "Stop");
    EXPECT_EQ(moved.slot, BindingSlot::Key);
    EXPECT_EQ(moved.now, "W");

    // The other's second key: it takes the old binding there.
    ASSERT_TRUE(b().bind(gas, BindingSlot::Key, "Down", kGroup, &moved));
    // Gas held S when it asked for Down, so S goes into the slot Down came from, Stop's second
    // one. Gas now has Down and Up, Stop has W and S.
    EXPECT_EQ(b().bound(stop, BindingSlot::AltKey), "S");
    EXPECT_EQ(moved.slot, BindingSlot::AltKey);

    // The control's own second key: the two slots trade places.
    ASSERT_TRUE(b().bind(gas, BindingSlot::Key, "Up", kGroup, &moved));
    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "Up");
    EXPECT_EQ(b().bound(gas, BindingSlot::AltKey), "Down");
    // The same moved object still held Stop from the call before. It has to come back null here,
    // because no other control lost a key.
    EXPECT_EQ(moved.action, nullptr);

    // An old binding the other already holds (a clash saved by hand): the other gives up
    // the key and is left with the one it had, not the same key twice.
    ASSERT_TRUE(b().bind(stop, BindingSlot::Key, "H", kGroup));  // Stop: H and S, Horn: W
    // Writing the preference directly goes around the swap, which is how two controls come to
    // share a key. Horn now has S while Stop holds H and S.
    engine().prefs().setInt("KeyBindingHorn", platform::physicalKeyCode("S"));
    ASSERT_TRUE(b().bind(horn, BindingSlot::Key, "H", kGroup, &moved));
    // Horn takes H, and a plain swap would hand Stop the S from Horn. Stop already has S as its
    // second key, so its first slot is emptied instead and moved.now is empty.
    EXPECT_EQ(b().bound(stop, BindingSlot::Key), "");
    EXPECT_EQ(b().bound(stop, BindingSlot::AltKey), "S");
    EXPECT_EQ(moved.now, "");
    // Gas has had Down as its second key since the trade above, so Stop taking it passes S to Gas.
    // Horn already holds H, so the bind after it leaves Horn as it was.
    b().bind(stop, BindingSlot::AltKey, "Down", kGroup);
    b().bind(horn, BindingSlot::Key, "H", kGroup);

    // Pad inputs swap among pad slots only.
    ASSERT_TRUE(b().bind(horn, BindingSlot::Pad, "righttrigger", kGroup));
    EXPECT_EQ(b().bound(gas, BindingSlot::Pad), "y");

    for (const InputAction& a : kGroup) {
        // By now both Stop's first key and Horn's second are empty, so this also checks that two
        // unbound slots do not count as a clash.
        for (BindingSlot s : platform::kBindingSlots) {
            EXPECT_EQ(b().conflictWith(a, s, kGroup), nullptr) << a.id << " after every swap";
        }
    }
}

TEST_F(Bindings, HandSavedClashesAreFoundAndDefaultsPutEverythingBack) {
    engine().prefs().setInt("KeyBindingHorn", platform::physicalKeyCode("W"));
    // A clash is seen from both sides: asking about Horn gives Gas, and asking about Gas gives
    // Horn. Stop, which does not use W, gets null.
    EXPECT_EQ(b().conflictWith(horn, BindingSlot::Key, kGroup), &kGroup[0]);
    EXPECT_EQ(b().conflictWith(gas, BindingSlot::Key, kGroup), &kGroup[2]);
    EXPECT_EQ(b().conflictWith(stop, BindingSlot::Key, kGroup), nullptr);
    EXPECT_EQ(b().conflictWith(horn, BindingSlot::Key, platform::menuActions()), nullptr)
        << "another group may use the same key";

    // Restoring has two kinds of change to undo here, a key saved straight into the preferences
    // and a pad slot cleared through bind. Every slot of each control is then compared with its
    // default.
    b().bind(gas, BindingSlot::Pad, "", kGroup);
    b().restoreDefaults(kGroup);
    for (const InputAction& a : kGroup) {
        for (BindingSlot s : platform::kBindingSlots) {
            EXPECT_EQ(b().bound(a, s), platform::InputBindings::defaultOf(a, s)) << a.id;
        }
    }
}

TEST_F(Bindings, MenuActionsFollowTheBindings) {
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "Up"), MenuAction::Up);
    // Confirm answers to two keys, Return and Space, and names are matched in any case.
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "return"), MenuAction::Confirm);
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "Space"), MenuAction::Confirm);
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Pad, "b"), MenuAction::Back);
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Pad, "dpleft"), MenuAction::Left);
    // The device is part of the lookup: Up is a bound key, but the same name coming from the mouse
    // finds nothing.
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Mouse, "Up"), std::nullopt);
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "Q"), std::nullopt);

    // The clash group passed here is the menu's own, so Q is checked against other menu actions
    // and not against kGroup. The new key replaces Escape, which then leads to no action.
    b().bind(platform::menuAction(MenuAction::Back), BindingSlot::Key, "Q",
             platform::menuActions());
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "Q"), MenuAction::Back);
    EXPECT_EQ(platform::menuActionFor(b(), InputDevice::Keyboard, "Escape"), std::nullopt);
}

// A button naming an action answers its bound keys; one without keeps its own key.
TEST_F(Bindings, AButtonNamingAnActionIsPressedByItsBoundKeyAndPadInput) {
    auto& canvas = engine().createObject("Canvas");
    canvas.addComponent<platform::UiRect>([](platform::UiRect& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
    });
    int horns = 0;
    int plain = 0;
    auto& hornButton = engine().createObject("Horn", &canvas);
    hornButton.addComponent<platform::UiRect>();
    // All three ways to press the button are set. With an action named, the binding stands in for
    // key, while extraKey works beside it whatever the binding is.
    auto& hb = hornButton.addComponent<platform::Button>([](platform::Button& b) {
        b.action = "Horn";
        b.key = "H";
        b.extraKey = "J";
    });
    auto& otherButton = engine().createObject("Other", &canvas);
    otherButton.addComponent<platform::UiRect>([](platform::UiRect& r) { r.offset = {300, 0}; });
    auto& ob = otherButton.addComponent<platform::Button>([](platform::Button& b) { b.key = "K"; });
    // The capture is set without naming an engine, so it is not tied to this fixture. Clearing it
    // keeps one installed elsewhere from playing a part here.
    platform::setInputCapture(nullptr);
    // Works out which control a press would reach, without running the button. The layout is built
    // anew for each press, and the bindings are passed along so that the button's action can be
    // resolved.
    auto press = [&](InputDevice d, const char* name) {
        const int h = horns;
        const int p = plain;
        const auto nodes = platform::ui::layoutUi(engine(), 1280, 720);
        const auto target = d == InputDevice::Pad
                                ? platform::ui::controlForPadButton(nodes, name, &b())
                                : platform::ui::controlForKey(nodes, name, &b());
        // Buttons are told apart by address. A press that reaches neither leaves both counts as
        // they were.
        horns = h + (target.button == &hb ? 1 : 0);
        plain = p + (target.button == &ob ? 1 : 0);
    };
    press(InputDevice::Keyboard, "H");
    press(InputDevice::Pad, "y");
    press(InputDevice::Keyboard, "J");
    // The three presses are the bound key H, the bound pad input y and the extra key J.
    EXPECT_EQ(horns, 3);
    // The button's key field still says H after this, so the H press below shows that the field is
    // ignored when an action is named.
    b().bind(horn, BindingSlot::Key, "G", kGroup);
    b().bind(horn, BindingSlot::Pad, "x", kGroup);
    press(InputDevice::Keyboard, "H");
    press(InputDevice::Pad, "y");
    EXPECT_EQ(horns, 3) << "the old key and button no longer press it";
    press(InputDevice::Keyboard, "G");
    press(InputDevice::Pad, "x");
    // Only G and x were added to the earlier three.
    EXPECT_EQ(horns, 5);
    // This button names no action, so its own key K works without any binding.
    press(InputDevice::Keyboard, "K");
    EXPECT_EQ(plain, 1);
}

TEST_F(Bindings, ACaptureTakesFreshPressesBeforeAnyControl) {
    std::vector<std::string> taken;
    // The handler keeps a reference to taken, so it must be cleared before the test ends.
    // Returning true claims the press, and routePress then returns true as well.
    platform::setInputCapture([&](InputDevice, std::string_view name, bool) {
        taken.emplace_back(name);
        return true;
    });
    EXPECT_TRUE(platform::routePress(engine(), InputDevice::Keyboard, "Escape", false,
                                     InputDevice::None, 1280, 720));
    EXPECT_TRUE(
        platform::routePress(engine(), InputDevice::Pad, "a", false, InputDevice::None, 1280, 720));
    platform::clearInputCapture();
    EXPECT_FALSE(platform::inputCaptured());
    // The same Escape is sent again with the capture gone. Nothing claims it, and taken stays at
    // two names.
    EXPECT_FALSE(platform::routePress(engine(), InputDevice::Keyboard, "Escape", false,
                                      InputDevice::None, 1280, 720));
    EXPECT_EQ(taken, (std::vector<std::string>{"Escape", "a"}));
}

// --- Physical keys and what a layout prints -------------------------------------------------

TEST(PhysicalKeys, EveryBindableKeyAndPadInputRoundTripsThroughItsCode) {
    int keys = 0;
    // The sweep starts below zero and runs well past the keyboard codes, so numbers that name no
    // key must give an empty name. Checking each name back to its code also proves that no two
    // codes share a name.
    for (int code = -1; code < 300; ++code) {
        const std::string_view name = platform::physicalKeyName(code);
        if (!name.empty()) {
            ++keys;
            EXPECT_EQ(platform::physicalKeyCode(name), code) << name;
        }
    }
    // Without a minimum count the loop would pass even if no code had a name.
    EXPECT_GT(keys, 90) << "letters, digits, punctuation, F keys, navigation, keypad";
    // An unknown key name gives 0, the same code a cleared slot saves, so it can never be taken
    // for a real key.
    EXPECT_EQ(platform::physicalKeyCode("Print Me"), 0);
    for (std::string_view input : platform::padInputNames()) {
        EXPECT_EQ(platform::padInputName(platform::padInputCode(input)), input);
    }
    EXPECT_EQ(platform::padInputName(0), "");
}

// An AZERTY keyboard prints Z on the key a US one prints W on: the binding is the key's
// position, and only the hint changes.
TEST_F(Bindings, APhysicalKeyBindsTheSameWhateverTheLayoutPrintsOnIt) {
    // The labeler is asked by physical name and returns what is printed on the key. It changes W
    // to Z and has no legend for keys other than W and Up.
    platform::installKeyLabeler([](std::string_view physical) -> std::string {
        if (physical == "W") {
            return "Z";
        }
        if (physical == "Up") {
            return "Up";
        }
        return "";
    });
    platform::InputState held;
    // The press is recorded under its physical name, W, and the binding is compared with that, so
    // the printed Z plays no part in driving.
    platform::recordKey(held, "W", true);
    EXPECT_TRUE(b().held(gas, held)) << "the key left of E drives, wherever Z sits";
    EXPECT_EQ(b().bound(gas, BindingSlot::Key), "W");
    // The hint lists both of Gas's keys with a slash between them. W is shown through the labeler
    // as Z, and Up is drawn as an arrow.
    EXPECT_EQ(
        platform::expandBindingHints("Hold {Gas} to go", b(), false, platform::PadStyle::Generic),
        "Hold Z/↑ to go");
    platform::installKeyLabeler(nullptr);
    EXPECT_EQ(platform::keyLabel("W"), "W") << "headless: the key's own name";
    EXPECT_EQ(platform::keyLabel("Left Shift"), "Left Shift");
}

// Bindings read every frame are kept between changes of the preferences; a value set
// straight in the preferences (a script's prefs.set) still counts at once, in a shown hint too.
TEST_F(Bindings, ASavedValueSetDirectlyCountsAtOnceInReadsAndShownHints) {
    auto& object = engine().createObject("Hint");
    auto& text = object.addComponent<platform::Text>();
    // The hint component writes its result into the Text on the same object, and does so when a
    // frame runs. That is why each change below is followed by frames(1) before the text is
    // checked.
    object.addComponent<platform::BindingHintText>(
        [](platform::BindingHintText& h) { h.hint = "Press {Horn}"; });
    frames(1);
    EXPECT_EQ(b().boundName(horn, BindingSlot::Key), "H");
    EXPECT_EQ(text.text, "Press H");
    engine().prefs().setInt("KeyBindingHorn", platform::physicalKeyCode("J"));
    // The binding itself is up to date with no frame in between; only the shown text has to wait
    // for one.
    EXPECT_EQ(b().boundName(horn, BindingSlot::Key), "J");
    EXPECT_TRUE(b().answersKey(horn, "j"));
    EXPECT_FALSE(b().answersKey(horn, "h"));
    frames(1);
    EXPECT_EQ(text.text, "Press J");
    // Zero means cleared, not unset, so Horn does not return to H and the hint has to say that it
    // is unbound.
    engine().prefs().setInt("KeyBindingHorn", 0);
    EXPECT_EQ(b().bound(horn, BindingSlot::Key), "");
    frames(1);
    EXPECT_EQ(text.text, "Press unbound");
    auto& hint = *object.getComponent<platform::BindingHintText>();
    hint.hint = "{Gas} or {Horn}";
    frames(1);
    EXPECT_EQ(text.text, "W/↑ or unbound") << "a new hint is read anew";
    // The hint, the bindings and the language are all unchanged here. The text must be put back
    // all the same, so a hint kept between frames cannot skip looking at what the Text now holds.
    text.text = "written over";
    frames(1);
    EXPECT_EQ(text.text, "W/↑ or unbound") << "the hint is shown again";
    // The catalogue translates one word, "unbound", so only that part of the hint changes.
    engine().translations().add(
        "de", platform::MessageCatalogue::parse("msgid \"unbound\"\nmsgstr \"frei\"\n", "de.po"));
    ASSERT_TRUE(engine().translations().setLanguage("de"));
    frames(1);
    EXPECT_EQ(text.text, "W/↑ or frei") << "a new language shows at once";
    // Another keyboard layout prints other legends on the same keys.
    std::string legend = "Z";
    // The labeler holds legend by reference, so the test can change what a key prints without
    // installing another one.
    platform::installKeyLabeler(
        [&legend](std::string_view key) { return key == "W" ? legend : std::string(key); });
    frames(1);
    EXPECT_EQ(text.text, "Z/↑ or frei") << "a labeler installed shows at once";
    legend = "Q";
    // Changing legend calls nothing in the engine, so this call is what tells it that labels it
    // has kept are out of date.
    platform::keyLabelsChanged();
    frames(1);
    EXPECT_EQ(text.text, "Q/↑ or frei") << "a layout switched shows at once";
    // The labeler refers to a local string and must be removed before that string goes out of
    // scope.
    platform::installKeyLabeler(nullptr);
}

TEST_F(Bindings, HintsNameThePadInputAsThePadUsedLastPrintsIt) {
    struct Case {
        platform::PadStyle style;
        const char* expected;
    };
    const Case cases[] = {{platform::PadStyle::Generic, "Y RT / LT"},
                          {platform::PadStyle::Xbox, "Y RT / LT"},
                          {platform::PadStyle::PlayStation, "Triangle R2 / L2"},
                          {platform::PadStyle::Nintendo, "Y ZR / ZL"}};
    for (const Case& c : cases) {
        // Passing true asks for pad inputs instead of keys. The bindings are the same for every
        // style, y and the two triggers, and only the printed names differ.
        EXPECT_EQ(platform::expandBindingHints("{Horn} {Gas} / {Stop}", b(), true, c.style),
                  c.expected)
            << platform::padStyleName(c.style);
    }
    // A known control with an empty slot prints "unbound", unlike an unknown id, which keeps its
    // braces.
    b().bind(horn, BindingSlot::Pad, "", kGroup);
    EXPECT_EQ(
        platform::expandBindingHints("{Horn} {Nothing} {", b(), true, platform::PadStyle::Xbox),
        "unbound {Nothing} {")
        << "an unknown id and a lone brace stay as written";
}

}  // namespace
