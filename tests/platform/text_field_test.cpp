// A text field: typing, taking back characters, the length limit, Return keeping the text
// and handing it on, Escape putting back what was there, and no key reaching a shortcut
// while the player types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/InputEvents.h"
#include "platform/core/InputState.h"
#include "platform/core/MessageCatalogue.h"
#include "platform/core/TextField.h"
#include "platform/core/Translations.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

namespace {

using platform::GameObject;
using platform::InputDevice;

// Stands in for the game's own logic as the target of both bindings. Name appends rather than
// overwrites, so given shows how often a text was handed on as well as what it was.
struct Names : platform::Behaviour {
    std::vector<std::string> given;
    int shortcuts = 0;
    void Name(std::string name) { given.push_back(std::move(name)); }
    void Shortcut() { ++shortcuts; }
};

class TextFieldTest : public testing_support::EngineFixture {
  protected:
    // names_ has to be set before the field and the button are made, because their setup lambdas
    // dereference it for their target object.
    TextFieldTest() {
        engine()
            .types()
            .add<Names>("Names")
            .op("Name", &Names::Name)
            .op("Shortcut", &Names::Shortcut);
        GameObject& canvas = engine().createObject("Canvas");
        canvas.addComponent<platform::UiRect>([](platform::UiRect& r) {
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.size = {0, 0};
        });
        names_ = &engine().createObject("Logic").addComponent<Names>();
        GameObject& fieldObject = engine().createObject("Title", &canvas);
        fieldObject.addComponent<platform::UiRect>([](platform::UiRect& r) { r.size = {400, 50}; });
        // The Text sits on the same object as the TextField, which writes what the player sees
        // into it: the text, the placeholder while empty, and a bar at the end while editing.
        display_ = &fieldObject.addComponent<platform::Text>();
        field_ = &fieldObject.addComponent<platform::TextField>([&](platform::TextField& f) {
            f.placeholder = "Name the level";
            f.maxLength = 8;
            f.target = &names_->gameObject();
            f.type = "Names";
            f.operation = "Name";
        });
        GameObject& other = engine().createObject("Snap", &canvas);
        other.addComponent<platform::UiRect>([](platform::UiRect& r) { r.offset = {0, 200}; });
        other.addComponent<platform::Button>([&](platform::Button& b) {
            // G is both a shortcut and a letter that can stand in a title, so one key can show
            // which of the two gets it.
            b.key = "G";
            b.bindings.push_back({&names_->gameObject(), "Names", "Shortcut", {}});
        });
    }

    // Presses and lets go of one key. The press is recorded before it is routed, since routePress
    // needs the device that recordKey returns. The result says whether the press was taken; repeat
    // marks a key that is being held.
    bool key(const std::string& name, bool repeat = false) {
        const InputDevice before = platform::recordKey(input_, name, true);
        const bool taken =
            platform::routePress(engine(), InputDevice::Keyboard, name, repeat, before, 1280, 720);
        platform::recordKey(input_, name, false);
        return taken;
    }
    // Reads the text after translation, as the player would see it, so it can differ from
    // display_->text.
    std::string shown() { return platform::shownText(*display_, engine().translations()); }

    platform::InputState input_;
    Names* names_ = nullptr;
    platform::Text* display_ = nullptr;
    platform::TextField* field_ = nullptr;
};

TEST_F(TextFieldTest, TypedTextIsKeptAndHandedOnWithReturn) {
    EXPECT_EQ(shown(), "Name the level") << "the placeholder while empty";
    EXPECT_FALSE(platform::typeText("lost")) << "nothing is typed before a field is pressed";
    field_->BeginEditing();
    // Nine characters go in and the tab is dropped, which leaves exactly the eight that maxLength
    // allows. The field is therefore full when the exclamation marks follow.
    EXPECT_TRUE(platform::typeText("Two\tCones"));
    EXPECT_EQ(field_->text, "TwoCones") << "control characters are dropped";
    platform::typeText("!!");
    EXPECT_EQ(field_->text, "TwoCones") << "no more than maxLength characters";
    // The bar belongs to the display alone; field_->text stays without it.
    EXPECT_EQ(shown(), "TwoCones|");
    key("Backspace");
    key("Backspace", true);
    EXPECT_EQ(field_->text, "TwoCon") << "a held Backspace goes on taking back characters";
    key("Return");
    EXPECT_FALSE(field_->editing());
    EXPECT_EQ(names_->given, (std::vector<std::string>{"TwoCon"}));
    EXPECT_EQ(shown(), "TwoCon");
    EXPECT_FALSE(platform::inputCaptured()) << "the keys are the screen's again";
}

TEST_F(TextFieldTest, ThePlayersWordsAreShownAsTypedInEveryLanguage) {
    // The catalogue knows both the placeholder and a word the player will type, so a field that
    // sent its text through translation would show "Los" for "Start".
    engine().translations().add(
        "de", platform::MessageCatalogue::parse("msgid \"Start\"\nmsgstr \"Los\"\n"
                                                "msgid \"Name the level\"\nmsgstr \"Benenne\"\n",
                                                "de.po"));
    ASSERT_TRUE(engine().translations().setLanguage("de"));
    engine().runFrame(0.02f);
    EXPECT_EQ(shown(), "Benenne") << "the placeholder is the game's own text";
    field_->text = "Start";
    engine().runFrame(0.02f);
    EXPECT_EQ(shown(), "Start") << "a title the catalogue happens to know stays as typed";
    // Writes past the field straight into the Text; the next frame puts the field's own text back.
    display_->text = "written over";
    engine().runFrame(0.02f);
    EXPECT_EQ(shown(), "Start") << "the field shows its text again";
}

TEST_F(TextFieldTest, EscapePutsBackWhatWasThereAndHandsNothingOn) {
    // Set before BeginEditing, so this is the text Escape has to bring back. Two Backspaces leave
    // "O", and "ne" makes it "One".
    field_->text = "Old";
    field_->BeginEditing();
    key("Backspace");
    key("Backspace");
    platform::typeText("ne");
    EXPECT_EQ(field_->text, "One");
    key("Escape");
    EXPECT_EQ(field_->text, "Old");
    EXPECT_TRUE(names_->given.empty());
}

TEST_F(TextFieldTest, WhileTypingNoKeyReachesAShortcut) {
    EXPECT_TRUE(key("G"));
    EXPECT_EQ(names_->shortcuts, 1);
    field_->BeginEditing();
    key("G");
    EXPECT_EQ(names_->shortcuts, 1) << "G is a letter of the title now";
    // Return ends the editing, so the next G goes to the button again and the count rises from 1
    // to 2.
    key("Return");
    key("G");
    EXPECT_EQ(names_->shortcuts, 2);
}

TEST_F(TextFieldTest, ClosingTheScreenWhileTypingKeepsNothingTyped) {
    field_->text = "Kept";
    field_->BeginEditing();
    platform::typeText("x");
    // Hiding the object in the middle of typing acts like Escape: the added "x" is lost. It must
    // also release the keys, or a field nobody can see would go on capturing them.
    field_->gameObject().setActive(false);
    EXPECT_EQ(field_->text, "Kept");
    EXPECT_EQ(platform::TextField::editingNow(), nullptr);
    EXPECT_FALSE(platform::inputCaptured());
}

TEST_F(TextFieldTest, UnicodeIsCountedAndTakenBackByCharacter) {
    field_->BeginEditing();
    // The input has eleven characters and the first eight are kept. In UTF-8 those take ten bytes,
    // as ß and ü need two each; a limit in bytes would have stopped before the ü. Backspace then
    // has to remove both bytes of the ü at once.
    platform::typeText("Straße über");
    EXPECT_EQ(field_->text, "Straße ü") << "eight characters, not eight bytes";
    key("Backspace");
    EXPECT_EQ(field_->text, "Straße ");
    key("Return");
}

}  // namespace
