// Every text of the player's scenes (all but the developer scenes) fits its box at 1280 x 720 in
// every shipped language: measured with the game's font and fitted by the renderer's own rules
// (TextRenderer::fits: wrapped onto the lines the box holds, shrunk no further than its floor), in
// the boxes the renderer draws in (TextBoxes.h). The texts are the ones each box shows: its content
// text, and for the boxes code fills, every text the code may put there, with the widest
// values it may show.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FieldRead.h"
#include "TextBoxes.h"
#include "TextRenderer.h"
#include "app/GameContent.h"
#include "data/ContentTexts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPaths.h"
#include "platform/core/Tr.h"
#include "platform/core/Translations.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

namespace desk = platform::desktop;
using platform::Message;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Every scene of the content but the developers' own.
std::vector<std::string> playerScenes() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(KERBSIDE_CONTENT_DIR) / "scenes")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" &&
            std::find(std::begin(kDeveloperScenes), std::end(kDeveloperScenes), name) ==
                std::end(kDeveloperScenes)) {
            out.push_back(name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

nlohmann::json catalogue(const char* name) {
    std::ifstream in(std::filesystem::path(KERBSIDE_CONTENT_DIR) / "catalogues" / name);
    return nlohmann::json::parse(in);
}

std::vector<Message> plain(const std::vector<std::string>& texts) {
    std::vector<Message> out;
    for (const std::string& t : texts) {
        out.push_back({t, {}});
    }
    return out;
}

std::vector<Message> levelObjectives() {
    std::vector<std::string> out;
    const nlohmann::json all = catalogue("levels.json");
    for (const auto& entry : all["entries"]) {
        out.push_back(entry["info"]["levelObjective"].get<std::string>());
    }
    return plain(out);
}

std::vector<Message> carNames() {
    std::vector<std::string> out;
    const nlohmann::json all = catalogue("cars.json");
    for (const auto& entry : all["entries"]) {
        out.push_back(entry["name"].get<std::string>());
    }
    return plain(out);
}

// The longest values code shows in a box: three-digit times, a two-digit count.
const std::string kTime = "888.8 s";
const std::string kPar = "27.5 s";

// A box code fills: the behaviour's field that names it, and what the code may show there.
struct Filled {
    const char* type;
    const char* field;
    std::function<std::vector<Message>(platform::Engine&, const platform::Component&)> texts;
    const char* child = nullptr;  // the Text of this child of the object the field names
};

std::vector<Message> stringsOf(platform::Engine& e, const platform::Component& c,
                               std::initializer_list<const char*> fields) {
    std::vector<std::string> out;
    for (const char* f : fields) {
        const auto value = test_support::readField<nlohmann::json>(e, c, f);
        if (value.is_array()) {
            for (const auto& v : value) {
                out.push_back(v.get<std::string>());
            }
        } else {
            out.push_back(value.get<std::string>());
        }
    }
    return plain(out);
}

// The editor's boxes: every message its status bar may show (values at their widest), each
// tool's name, and the level's settings with each built-in level's goal.
const std::string kCheckFailure =
    "the car is at x -12.3, z 45.6, heading 180, in reverse at 0.0 km/h: stuck against Wall3";
const std::string kFile = "the-longest-level-name.json";

std::vector<Message> editorStatus() {
    using platform::tr;
    return {
        {tr("Pick a piece on the left, then click the level to place it."), {}},
        {tr("Back where you left off: the level you were editing when the game closed."), {}},
        {tr("Click the level to place a %s."), {"Sliding gate"}},
        {tr("Click to add route points; click a point to mark it R, shift-click to remove it."),
         {}},
        {tr("Click where the car starts; Q and E turn it."), {}},
        {tr("Click where the bay goes; Q and E turn it."), {}},
        {tr("Click a piece to select it; shift adds; drag to move; drag a box to select many."),
         {}},
        {tr("Placed a %s."), {"Sliding gate"}},
        {tr("That piece has a fixed size."), {}},
        {tr("The bay is entered from the bottom, top, left or right."), {}},
        {tr("Nothing to undo."), {}},
        {tr("Snapping on: 0.5 m and 15 degrees."), {}},
        {tr("There is no level file \"%s\" in the levels folder."), {kFile}},
        {tr("A level's file name has no folders in it."), {}},
        {tr("Not saved: this game keeps no files (no data folder)."), {}},
        {tr("Saved as levels/%s."), {kFile}},
        {tr("Opened %s."), {kFile}},
    };
}

std::vector<Message> editorTools() {
    using platform::tr;
    std::vector<Message> out = {{tr("Tool: %s"), {tr("Select")}},
                                {tr("Tool: %s"), {tr("Car")}},
                                {tr("Tool: %s"), {tr("Bay")}},
                                {tr("Tool: %s"), {tr("Route")}}};
    const nlohmann::json all = catalogue("editorpieces.json");
    for (const auto& entry : all["entries"]) {
        out.push_back({tr("Tool: %s"), {entry["label"].get<std::string>()}});
    }
    return out;
}

std::vector<Message> editorInfo() {
    using platform::tr;
    std::vector<Message> out;
    for (const Message& goal : levelObjectives()) {
        out.push_back({tr("%1$s\nReward %2$s \u00b7 Par %3$s s \u00b7 Park %4$s\nRoute points %5$s "
                          "\u00b7 %6$s"),
                       {goal.format, "88800", "888", "D", "88", kFile}});
        out.push_back(
            {tr("%1$s\nReward %2$s \u00b7 No par \u00b7 Park %3$s\nRoute points %4$s \u00b7 "
                "%5$s"),
             {goal.format, "88800", "R", "88", kFile}});
    }
    return out;
}

auto fixed(std::vector<Message> texts) {
    return [texts](platform::Engine&, const platform::Component&) { return texts; };
}

const std::vector<Filled>& filledBoxes() {
    using platform::tr;
    static const std::vector<Filled> boxes = {
        {"GameManager", "LevelObjective", [](auto&, auto&) { return levelObjectives(); }},
        {"GameManager", "LevelNo", fixed({{tr("Level %s"), {"16"}}})},
        {"LevelTimer", "parText", fixed({{tr("par %s"), {kPar}}, {tr("no par"), {}}})},
        {"LevelTimer", "startParText",
         fixed({{tr("Par time %s  \u00b7  best %s"), {kPar, kTime}},
                {tr("No par time  \u00b7  best %s"), {kTime}}})},
        {"LevelGrade", "hitText",
         fixed({{tr("%s hits"), {"12"}}, {tr("1 hit"), {}}, {tr("No hits"), {}}})},
        {"LevelGrade", "timeText",
         fixed({{tr("%1$s, par %2$s"), {kTime, kPar}},
                {tr("Within par %s"), {kPar}},
                {tr("No par time"), {}}})},
        {"LevelGrade", "bestText",
         fixed({{tr("New best time: %s"), {kTime}}, {tr("Best time %s"), {kTime}}})},
        {"FirstLevelHints", "hintText",
         [](auto& e, auto& c) {
             return stringsOf(e, c, {"keyTexts", "padTexts", "touchTexts"});
         }},
        {"Cars", "Car_Name", [](auto&, auto&) { return carNames(); }},
        {"PrivacyChoices", "Current_Choice",
         fixed({{tr("Not answered yet: ads are not personalised."), {}},
                {tr("Now: ads that suit you."), {}},
                {tr("Now: ads not based on your data."), {}}})},
        {"GhostCar", "label", fixed({{tr("Ghost: on"), {}}, {tr("Ghost: off"), {}}})},
        {"ParkingAids", "label", fixed({{tr("Aids on"), {}}, {tr("Aids off"), {}}})},
        {"ReplayViewer", "playPauseButton", fixed({{tr("Pause"), {}}, {tr("Play"), {}}})},
        {"VehicleDashboard", "engineButton",
         [](auto& e, auto& c) {
             return stringsOf(e, c, {"startLabel", "startingLabel", "runningLabel"});
         }},
        {"VehicleDashboard", "speedText", fixed({{tr("%s km/h"), {"188"}}})},
        {"Options", "FullscreenButton", fixed({{tr("On"), {}}, {tr("Off"), {}}}), "Label"},
        {"Options", "VsyncButton", fixed({{tr("On"), {}}, {tr("Off"), {}}}), "Label"},
        {"Options", "ParkingAidsButton", fixed({{tr("On"), {}}, {tr("Off"), {}}}), "Label"},
        {"Options", "GhostsButton", fixed({{tr("On"), {}}, {tr("Off"), {}}}), "Label"},
        {"LevelEditor", "statusText", [](auto&, auto&) { return editorStatus(); }},
        {"LevelEditor", "checkText",
         fixed(
             {{tr("Verified"), {}},
              {tr("Not verified"), {}},
              {tr("Not verified: changed since the check"), {}},
              {tr("Checking: the autopilot is driving the route\u2026"), {}},
              {tr("Verified: won in %1$s s, %2$s fuel left, life %3$s."), {"888.8", "888", "1.00"}},
              {tr("Won in %s s, but the level changed since."), {"888.8"}},
              {tr("Not won: %s"), {kCheckFailure}}})},
        {"LevelEditor", "toolText", [](auto&, auto&) { return editorTools(); }},
        {"LevelEditor", "snapLabel", fixed({{tr("Snap on"), {}}, {tr("Snap off"), {}}})},
        {"LevelEditor", "selectionText",
         fixed({{tr("Nothing selected"), {}},
                {tr("%s pieces selected"), {"88"}},
                {tr("%1$s\nx %2$s  z %3$s  %4$s\u00b0\n%5$s x %6$s m"),
                 {"GarageWall12", "-888.88", "-888.88", "-180", "88.5", "88.5"}},
                {tr("%1$s\nx %2$s  z %3$s  %4$s\u00b0\nFixed size"),
                 {"ParkedCar12", "-888.88", "-888.88", "-180"}}})},
        {"LevelEditor", "infoText", [](auto&, auto&) { return editorInfo(); }},
    };
    return boxes;
}

// One box and the texts it may show.
struct Box {
    const platform::GameObject* object = nullptr;
    std::string path;
    desk::TextBox box;
    std::vector<Message> texts;
};

void everyObject(platform::GameObject& o, const std::function<void(platform::GameObject&)>& f) {
    f(o);
    for (platform::GameObject* child : o.children()) {
        everyObject(*child, f);
    }
}

// Where each object lands at 1280 x 720 whether or not it is active now: the screens a
// player opens later are measured too.
void placeAll(platform::GameObject& o, const platform::ui::PixelRect& parent,
              std::map<const platform::GameObject*, platform::ui::PixelRect>& out) {
    const auto* rect = o.getComponent<platform::UiRect>();
    const platform::ui::PixelRect bounds =
        rect != nullptr ? platform::ui::placeRect(*rect, parent, 1.0f) : parent;
    out[&o] = bounds;
    for (platform::GameObject* child : o.children()) {
        placeAll(*child, bounds, out);
    }
}

bool hasOwnText(const platform::GameObject& o) {
    if (o.getComponent<platform::Text>() != nullptr) {
        return true;
    }
    for (const platform::GameObject* child : o.children()) {
        if (hasOwnText(*child)) {
            return true;
        }
    }
    return false;
}

using Bounds = std::map<const platform::GameObject*, platform::ui::PixelRect>;

std::vector<Box> boxesOf(platform::Engine& engine, Bounds& bounds) {
    for (platform::GameObject* root : engine.roots()) {
        placeAll(*root, {0, 0, kWidth, kHeight}, bounds);
    }
    std::map<const platform::GameObject*, Box> boxes;
    auto pathOf = [&](const platform::GameObject& o) {
        return platform::paths::absolutePath(o, engine.roots());
    };
    for (platform::GameObject* root : engine.roots()) {
        everyObject(*root, [&](platform::GameObject& o) {
            const platform::ui::PixelRect& r = bounds[&o];
            if (const auto* t = o.getComponent<platform::Text>()) {
                boxes[&o] = {&o, pathOf(o), desk::textBox(*t, r, 1.0f), {{t->text, t->args}}};
            } else if (const auto* b = o.getComponent<platform::Button>();
                       b != nullptr && !hasOwnText(o)) {
                boxes[&o] = {&o, pathOf(o), desk::buttonLabelBox(r, 1.0f), {{b->label, {}}}};
            } else if (const auto* g = o.getComponent<platform::Toggle>()) {
                boxes[&o] = {&o, pathOf(o), desk::toggleLabelBox(r, 1.0f), {{g->label, {}}}};
            }
        });
    }
    for (platform::GameObject* root : engine.roots()) {
        everyObject(*root, [&](platform::GameObject& o) {
            for (const auto& component : o.components()) {
                const platform::Component& held = *component;
                const platform::TypeInfo* type = engine.types().find(std::type_index(typeid(held)));
                for (const Filled& filled : filledBoxes()) {
                    if (type == nullptr || type->name != filled.type) {
                        continue;
                    }
                    auto* target = test_support::readField<platform::GameObject*>(
                        engine, *component, filled.field);
                    if (target != nullptr && filled.child != nullptr) {
                        target = target->findChild(filled.child);
                    }
                    ASSERT_NE(target, nullptr) << filled.type << "." << filled.field;
                    ASSERT_TRUE(boxes.count(target) != 0)
                        << filled.type << "." << filled.field << " names no text box";
                    for (Message& m : filled.texts(engine, *component)) {
                        boxes[target].texts.push_back(std::move(m));
                    }
                }
            }
        });
    }
    std::vector<Box> out;
    for (auto& [object, box] : boxes) {
        out.push_back(std::move(box));
    }
    return out;
}

// Whether two rects cross. The height of a text's lines includes the leading above and below
// its letters, so rects that only share a strip of it (a quarter of the lower one) do not count.
bool overlap(const platform::ui::PixelRect& a, const platform::ui::PixelRect& b) {
    const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return a.width > 0 && b.width > 0 && across > 0 && down > 0.25f * std::min(a.height, b.height);
}

bool isControl(const platform::GameObject& o) {
    return o.getComponent<platform::Button>() != nullptr ||
           o.getComponent<platform::Toggle>() != nullptr ||
           o.getComponent<platform::Slider>() != nullptr;
}

// One player scene loaded on the headless engine, its boxes found, and the game's font.
class TextFit : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        measure_ = std::make_unique<desk::TextRenderer>(renderer_);
        ASSERT_TRUE(measure_->available(false) && measure_->available(true))
            << "the game's font (fonts-dejavu-core) is needed to measure";
        kerbside::setupGame(engine(), KERBSIDE_CONTENT_DIR);
        ASSERT_TRUE(engine().loadSceneNow(GetParam()));
        engine().tick(1.0f / 60.0f);
        boxes_ = boxesOf(engine(), bounds_);
        ASSERT_FALSE(boxes_.empty());
        ASSERT_GE(engine().translations().languages().size(), 3u)
            << "English and the shipped catalogues";
    }
    void TearDown() override {
        measure_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    platform::Engine& engine() { return runtime_.engine(); }

    /// Calls `check(box, shown)` for every text of every box in every language.
    void eachShownText(const std::function<void(const std::string& language, const Box&,
                                                const std::string& shown)>& check) {
        for (const std::string& language : engine().translations().languages()) {
            ASSERT_TRUE(engine().translations().setLanguage(language));
            for (const Box& b : boxes_) {
                for (const Message& m : b.texts) {
                    const std::string shown = engine().translations().format(m.format, m.args);
                    if (isContentText(shown)) {
                        check(language, b, shown);
                    }
                }
            }
        }
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desk::TextRenderer> measure_;
    platform::HeadlessRuntime runtime_;
    Bounds bounds_;
    std::vector<Box> boxes_;
};

TEST_P(TextFit, EveryTextFitsItsBoxInEveryLanguage) {
    eachShownText([&](const std::string& language, const Box& b, const std::string& shown) {
        EXPECT_TRUE(measure_->fits(shown, b.box.rect, b.box.style))
            << language << ": \"" << shown << "\" does not fit " << b.path << " ("
            << b.box.rect.width << " x " << b.box.rect.height << " at " << b.box.style.pixelSize
            << " px)";
    });
}

// Whether `outer` holds all of `inner`.
bool inside(const platform::ui::PixelRect& inner, const platform::ui::PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The objects a text is measured against: those that share its parent, and the controls
// that share its parent's parent (a button beside the group the text is in), each only when
// it is switched on as the text is: an object switched off beside an active one takes its
// place when shown (a button that replaces a hint once the player has rated). Objects
// further away are laid out by code as they are shown (the level grid), so their places
// here are not the ones a player sees.
std::vector<const platform::GameObject*> neighbours(const platform::GameObject& o) {
    std::vector<const platform::GameObject*> out;
    const platform::GameObject* parent = o.parent();
    if (parent == nullptr) {
        return out;
    }
    for (const platform::GameObject* other : parent->children()) {
        if (other != &o && other->activeSelf() == o.activeSelf()) {
            out.push_back(other);
        }
    }
    if (const platform::GameObject* up = parent->parent()) {
        for (const platform::GameObject* other : up->children()) {
            if (other != parent && isControl(*other) &&
                other->activeSelf() == parent->activeSelf()) {
                out.push_back(other);
            }
        }
    }
    return out;
}

// A box may be wider than the room beside it (a caption's box reaching under its row's
// switch): what counts is where the letters land. They stay clear of the controls and the
// texts beside them, or lie wholly under a control (a "collected" note that the collect
// button covers until it is pressed).
TEST_P(TextFit, NoTextRunsIntoTheControlsOrTextsBesideItInAnyLanguage) {
    std::map<const platform::GameObject*, const Box*> boxOf;
    for (const Box& b : boxes_) {
        boxOf[b.object] = &b;
    }
    eachShownText([&](const std::string& language, const Box& b, const std::string& shown) {
        const platform::ui::PixelRect ink = measure_->inkRect(shown, b.box.rect, b.box.style);
        // Letters keep a few pixels from a control, so that they do not read as touching it.
        constexpr float kGap = 4.0f;
        const platform::ui::PixelRect spaced{ink.x - kGap, ink.y, ink.width + 2 * kGap, ink.height};
        for (const platform::GameObject* other : neighbours(*b.object)) {
            if (isControl(*other)) {
                const platform::ui::PixelRect& r = bounds_[other];
                if (overlap(spaced, r) && !inside(ink, r)) {
                    ADD_FAILURE() << language << ": \"" << shown << "\" of " << b.path
                                  << " runs into the control " << other->name() << " (letters "
                                  << ink.x << ", " << ink.y << ", " << ink.width << " x "
                                  << ink.height << "; control " << r.x << ", " << r.y << ", "
                                  << r.width << " x " << r.height << ")";
                }
                continue;
            }
            const auto it = boxOf.find(other);
            if (it == boxOf.end()) {
                continue;
            }
            const Box& near = *it->second;
            const std::string nearShown =
                engine().translations().format(near.texts.front().format, near.texts.front().args);
            const auto nearInk = measure_->inkRect(nearShown, near.box.rect, near.box.style);
            if (overlap(ink, nearInk)) {
                ADD_FAILURE() << language << ": \"" << shown << "\" of " << b.path
                              << " runs into the text \"" << nearShown << "\" of " << near.path
                              << " (x " << ink.x << " to " << ink.x + ink.width << " against "
                              << nearInk.x << " to " << nearInk.x + nearInk.width << ")";
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(PlayerScenes, TextFit, testing::ValuesIn(playerScenes()),
                         [](const auto& scene) { return std::string(scene.param); });

}  // namespace
