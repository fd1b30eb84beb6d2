// Catalogues: field values and children built from catalogues/<name>.json, so that the
// objects that must match one list (level buttons and level layouts, garage models and
// driving cars) are made from it and line up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineTypes.h"
#include "platform/core/Physics.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Ui.h"

namespace {

using namespace platform;

// One record as the catalogues write it, in the "info" object of a level or as a whole entry of
// medals.json. An entry may leave a field out: the levels "first" and "corner" give no stars and
// still load.
struct LevelInfo {
    std::string name;
    float par = 0.0f;
    int stars = 0;
};

// Holds lists read from catalogues.
class Roster : public Behaviour {
  public:
    // The three lists cover the element kinds read from catalogues here: records, strings and
    // numbers. The tests compare them position by position, so the order of the entries matters as
    // much as their values.
    std::vector<LevelInfo> levels;
    std::vector<std::string> titles;
    std::vector<float> pars;
};

// Fields that templates fill in, of the JSON kinds a placeholder may become.
class Marker : public Behaviour {
  public:
    // Starts at -1 because 0 is a value the tests expect, for Level_01 and for Track_A. With a
    // default of 0, a field that was never filled in would pass those checks.
    int index = -1;
    float par = 0.0f;
    std::string title;
    std::string note;
    // Written in JSON as a path and resolved to the object: absolute, as in "/Menu/Level_01/Icon",
    // or relative to the object holding the component, as in "./Body".
    GameObject* target = nullptr;
};

// What level buttons call.
class Picker : public Behaviour {
  public:
    // Grows by one with each call, so the tests read back() straight after a click to see what
    // that click passed. They assert that the click succeeded first, since back() on an empty
    // vector is undefined.
    std::vector<int> picked;
    void select(int level) { picked.push_back(level); }
};

// Ties the names used in JSON to the C++ members. The same strings appear in the "type" and
// "fields" of the scenes and in the expected error messages, such as "Roster.titles", so renaming
// one here means changing those too. It has to run before a scene that uses these types is loaded.
void registerTypes(TypeRegistry& types) {
    types.addRecord<LevelInfo>("LevelInfo")
        .field("name", &LevelInfo::name)
        .field("par", &LevelInfo::par)
        .field("stars", &LevelInfo::stars);
    types.add<Roster>("Roster")
        .field("levels", &Roster::levels)
        .field("titles", &Roster::titles)
        .field("pars", &Roster::pars);
    types.add<Marker>("Marker")
        .field("index", &Marker::index)
        .field("par", &Marker::par)
        .field("title", &Marker::title)
        .field("note", &Marker::note)
        .field("target", &Marker::target);
    // "Select" is the name that a button binding gives as its "operation". The method takes an
    // int, which is why the binding's "argument" has to arrive as a number and not as text.
    types.add<Picker>("Picker").op("Select", &Picker::select);
}

// Three levels, each with its record, its title and its layout written once.
constexpr const char* kLevels = R"({"catalogue": "levels", "entries": [
    {"title": "First Gear", "info": {"name": "first", "par": 42.5},
     "layout": {"name": "Track_A", "components": [{"type": "Marker", "fields": {"index": 0}}],
                "children": [{"name": "Spot"}]}},
    {"title": "Tight Corner", "info": {"name": "corner", "par": 60},
     "layout": {"name": "Track_B", "children": [{"name": "Spot"}, {"name": "Cone"}]}},
    {"title": "Rush Hour", "info": {"name": "rush", "par": 75, "stars": 3},
     "layout": {"name": "Track_C"}}]})";

// Gives each test the registered types and a levels catalogue of three entries. A test then writes
// the other content it needs, loads a scene and inspects the objects by path. GoogleTest makes a
// new fixture object for each test, so SetUp runs again every time.
class CatalogueTest : public testing_support::ContentFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first, because the next two lines already use engine() and
        // writeContent().
        ContentFixture::SetUp();
        registerTypes(engine().types());
        writeContent("catalogues/levels.json", kLevels);
    }
};

// --- Field values ----------------------------------------------------------------------

TEST_F(CatalogueTest, FieldValuesTakeListsFromACatalogueInEntryOrder) {
    // These entries are LevelInfo records themselves, with no wrapper around them, so a reference
    // to this catalogue can do without "$key".
    writeContent("catalogues/medals.json", R"({"entries": [
        {"name": "gold", "par": 30}, {"name": "silver", "par": 45, "stars": 2}]})");
    // A prefab may read catalogues too, in its fields and in the overrides it is given.
    writeContent("prefabs/Board.json", R"({"name": "Board",
        "components": [{"type": "Roster", "fields": {
            "titles": {"$catalogue": "levels", "$key": "title"}}}]})");
    // The dotted key "info.par" steps into the nested object of each entry, giving 42.5, 60 and
    // 75. The same catalogue feeds three fields of one component, each picking a different part of
    // the entries.
    load(R"({"objects": [
        {"name": "Game", "components": [{"type": "Roster", "fields": {
            "levels": {"$catalogue": "levels", "$key": "info"},
            "titles": {"$catalogue": "levels", "$key": "title"},
            "pars": {"$catalogue": "levels", "$key": "info.par"}}}]},
        {"name": "Medals", "components": [{"type": "Roster", "fields": {
            "levels": {"$catalogue": "medals"}}}]},
        {"prefab": "Board", "override": {"": {"Roster": {
            "pars": {"$catalogue": "medals", "$key": "par"}}}}}]})");

    const Roster& game = component<Roster>("/Game");
    // An ASSERT, not an EXPECT: the lines below index into the list, which would be undefined if
    // it were shorter.
    ASSERT_EQ(game.levels.size(), 3u);
    EXPECT_EQ(game.levels[0].name, "first");
    EXPECT_FLOAT_EQ(game.levels[0].par, 42.5f);
    EXPECT_EQ(game.levels[1].name, "corner");
    EXPECT_EQ(game.levels[2].name, "rush");
    EXPECT_EQ(game.levels[2].stars, 3);
    EXPECT_EQ(game.titles, (std::vector<std::string>{"First Gear", "Tight Corner", "Rush Hour"}));
    EXPECT_EQ(game.pars, (std::vector<float>{42.5f, 60.0f, 75.0f}));

    // Without "$key" the whole entries are the records.
    const Roster& medals = component<Roster>("/Medals");
    ASSERT_EQ(medals.levels.size(), 2u);
    EXPECT_EQ(medals.levels[1].name, "silver");
    EXPECT_EQ(medals.levels[1].stars, 2);

    // The titles come from the prefab's own reference and the pars from the instance's override.
    // Checking both shows that overriding one field of a component leaves its other fields as the
    // prefab set them.
    EXPECT_EQ(component<Roster>("/Board").titles, game.titles);
    EXPECT_EQ(component<Roster>("/Board").pars, (std::vector<float>{30.0f, 45.0f}));
}

// --- Children from a template ----------------------------------------------------------

TEST_F(CatalogueTest, TemplatesFillPlaceholdersKeepingTheValuesType) {
    // A string that is nothing but one placeholder takes the value with its JSON type, so
    // "${index}" becomes the number 0. Inside longer text the value is written out, so "${number}.
    // ${entry.title}" becomes "1. First Gear". The index counts from 0, the number from 1, and
    // "$${" stands for a literal "${".
    load(R"({"objects": [
        {"name": "Game", "components": [{"type": "Picker"}]},
        {"name": "Menu", "children": [{"name": "Back"}], "childrenFrom": {"catalogue": "levels",
         "template": {"name": "Level_${number2}", "position": ["${index}", 0, "${number}"],
          "components": [
            {"type": "Button", "fields": {"label": "${number}. ${entry.title}", "bindings": [
                {"target": "/Game", "type": "Picker", "operation": "Select",
                 "argument": "${index}"}]}},
            {"type": "Marker", "fields": {"index": "${index}", "par": "${entry.info.par}",
                "title": "${entry.title}", "note": "par ${entry.info.par}s, not $${index}",
                "target": "/Menu/Level_${number2}/Icon"}}],
          "children": [{"name": "Icon"}]}}}]})");

    GameObject& menu = at("/Menu");
    // One child written in the file plus three made from the entries.
    ASSERT_EQ(menu.childCount(), 4);
    // The file's own children come first, then one per entry in catalogue order.
    EXPECT_EQ(menu.child(0)->name(), "Back");
    const char* titles[] = {"First Gear", "Tight Corner", "Rush Hour"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A fixed "0" in front of the digit matches the two-digit names only while there are fewer
        // than ten levels.
        const std::string path = "/Menu/Level_0" + std::to_string(i + 1);
        EXPECT_EQ(menu.child(i + 1), &at(path));
        // For the second entry i is 1, so the position is (1, 0, 2): the index in x and the number
        // in z. Both are whole-string placeholders, which is what lets them stand in a list of
        // numbers.
        EXPECT_EQ(at(path).localPosition(), (Vec3{float(i), 0, float(i + 1)}));
        EXPECT_EQ(component<Button>(path).label, std::to_string(i + 1) + ". " + titles[i]);
        const Marker& marker = component<Marker>(path);
        EXPECT_EQ(marker.index, i);
        EXPECT_EQ(marker.title, titles[i]);
        // The path contained a placeholder, so it could only be resolved after the text was filled
        // in. Each marker has to point at the Icon of its own level, not at that of a sibling.
        EXPECT_EQ(marker.target, &at(path + "/Icon"));
        // The binding's argument is the integer, so the click selects that level.
        ASSERT_TRUE(component<Button>(path).click());
        EXPECT_EQ(component<Picker>("/Game").picked.back(), i);
    }
    // The same value is used twice: as a number in the par field and as text within the note. In
    // text, 42.5 keeps its fraction and 60 is written without a decimal point.
    EXPECT_FLOAT_EQ(component<Marker>("/Menu/Level_01").par, 42.5f);
    EXPECT_EQ(component<Marker>("/Menu/Level_01").note, "par 42.5s, not ${index}");
    EXPECT_EQ(component<Marker>("/Menu/Level_02").note, "par 60s, not ${index}");
}

TEST_F(CatalogueTest, NumberTwoHasAtLeastTwoDigits) {
    std::string entries;
    // Builds a hundred empty entries. The separator goes in front of every entry but the first,
    // because JSON allows no comma after the last one. The entries can be empty since the template
    // uses only the number.
    for (int i = 0; i < 100; ++i) {
        entries += std::string(i == 0 ? "" : ", ") + "{}";
    }
    writeContent("catalogues/many.json", R"({"entries": [)" + entries + "]}");
    load(R"({"objects": [{"name": "Grid", "childrenFrom": {"catalogue": "many",
        "template": {"name": "Cell_${number2}"}}}]})");

    ASSERT_EQ(at("/Grid").childCount(), 100);
    // Pairs of child index and expected name, chosen where the width could go wrong: index 8 is
    // still padded to 09, index 9 is the first with two natural digits, and index 99 must grow to
    // 100 without being cut.
    const std::pair<int, const char*> cases[] = {
        {0, "Cell_01"}, {8, "Cell_09"}, {9, "Cell_10"}, {98, "Cell_99"}, {99, "Cell_100"}};
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(at("/Grid").child(index)->name(), name);
    }
}

TEST_F(CatalogueTest, AWholePlaceholderSplicesAnEntrysObjectDefinition) {
    // The template here is a string, not an object. As it consists of a single placeholder, the
    // entry's whole layout object takes its place, bringing its own name, components and children.
    load(R"({"objects": [{"name": "Levels", "childrenFrom": {"catalogue": "levels",
        "template": "${entry.layout}"}}]})");

    GameObject& levels = at("/Levels");
    ASSERT_EQ(levels.childCount(), 3);
    EXPECT_EQ(levels.child(0)->name(), "Track_A");
    EXPECT_EQ(levels.child(1)->name(), "Track_B");
    EXPECT_EQ(levels.child(2)->name(), "Track_C");
    // The value 0 comes from the layout, as an untouched Marker would hold -1.
    EXPECT_EQ(component<Marker>("/Levels/Track_A").index, 0);
    EXPECT_EQ(at("/Levels/Track_B").childCount(), 2);
    EXPECT_EQ(at("/Levels/Track_B/Cone").name(), "Cone");
}

TEST_F(CatalogueTest, PrefabInstancesFromEntriesTakeTheTemplatesSettingsOnTop) {
    // The lowest of three layers. The prefab gives every car a dynamic body, a mass of 900 and the
    // title "plain"; the entry's override changes some of that, and the template's settings go on
    // top.
    writeContent("prefabs/Car.json", R"({"name": "Car",
        "components": [{"type": "RigidBody", "fields": {"bodyType": "dynamic", "mass": 900}},
                       {"type": "Marker", "fields": {"title": "plain", "target": "./Body"}}],
        "children": [{"name": "Body"}]})");
    // The red car gives no mass, so the prefab's 900 has to show through, while the blue car
    // replaces it with 1400.
    writeContent("catalogues/cars.json", R"({"entries": [
        {"car": {"prefab": "Car", "override": {"": {"Marker": {"title": "red"}}}}},
        {"car": {"prefab": "Car", "override": {"": {"Marker": {"title": "blue"},
                                                    "RigidBody": {"mass": 1400}}}}}]})");
    // The driving scene places the cars; the garage shows the same cars on turntables,
    // held still, with its own override merged with the entry's.
    load(R"({"objects": [
        {"name": "Vehicles", "childrenFrom": {"catalogue": "cars", "template":
            {"$base": "${entry.car}", "name": "Car_${number}", "position": ["${index}", 0, 0]}}},
        {"name": "Garage", "childrenFrom": {"catalogue": "cars", "template":
            {"name": "Slot_${number}", "children": [
                {"$base": "${entry.car}", "name": "Model",
                 "override": {"": {"RigidBody": {"bodyType": "kinematic"}}}}]}}}]})");

    // Each row pairs the driving car and the garage model made from the same entry, with the title
    // and mass both should take from it.
    const struct {
        const char* car;
        const char* model;
        const char* title;
        float mass;
    } cases[] = {{"/Vehicles/Car_1", "/Garage/Slot_1/Model", "red", 900.0f},
                 {"/Vehicles/Car_2", "/Garage/Slot_2/Model", "blue", 1400.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        EXPECT_EQ(component<Marker>(c.car).title, c.title);
        EXPECT_EQ(component<Marker>(c.model).title, c.title);
        EXPECT_EQ(component<RigidBody>(c.car).bodyType, BodyType::Dynamic);
        EXPECT_EQ(component<RigidBody>(c.model).bodyType, BodyType::Kinematic);
        // The mass is checked on the model because two overrides meet there in one component. For
        // the blue car the entry sets the mass to 1400 and the template sets the body type to
        // kinematic; if the template's override replaced the entry's, the mass would fall back to
        // 900.
        EXPECT_FLOAT_EQ(component<RigidBody>(c.model).mass, c.mass);
        // Each instance's relative references stay inside that instance.
        EXPECT_EQ(component<Marker>(c.car).target, &at(std::string(c.car) + "/Body"));
        EXPECT_EQ(component<Marker>(c.model).target, &at(std::string(c.model) + "/Body"));
    }
    EXPECT_EQ(at("/Vehicles/Car_2").localPosition(), (Vec3{1, 0, 0}));
}

TEST_F(CatalogueTest, ABaseTakenFromAnEntryBuildsItsChildrenHoweverTheTemplateTreatsThem) {
    writeContent("catalogues/spots.json", R"({"entries": [{"size": 4}, {"size": 6}]})");
    // The first layout is a plain list of children. The second holds a "childrenFrom" one level
    // down, so it has to be expanded before it can be built. Both must behave the same as a base.
    writeContent("catalogues/yards.json", R"({"entries": [
        {"layout": {"name": "Yard", "children": [
            {"name": "Spot", "components": [{"type": "Marker", "fields": {"title": "kept", "index": 7}}]},
            {"name": "Cone"}]}},
        {"layout": {"name": "Yard", "children": [
            {"name": "Row", "childrenFrom": {"catalogue": "spots", "template": {"name": "Spot_${number}"}}}]}}]})");
    struct Case {
        // Starts with a comma when it is not empty, because it is pasted into the template right
        // after the value of "name".
        const char* extra;                // the template's keys besides "$base" and "name"
        std::vector<std::string> first;   // Yard_1's children
        std::vector<std::string> second;  // Yard_2's children
    };
    // A template without children keeps those of the base. Its own "children" list replaces them,
    // so both yards end up with just "Own". Its own "childrenFrom" adds to them, after those the
    // base already has.
    const Case cases[] = {
        {"", {"Spot", "Cone"}, {"Row"}},
        {R"(, "children": [{"name": "Own"}])", {"Own"}, {"Own"}},
        {R"(, "childrenFrom": {"catalogue": "spots", "template": {"name": "Extra_${number}"}})",
         {"Spot", "Cone", "Extra_1", "Extra_2"},
         {"Row", "Extra_1", "Extra_2"}},
        {"", {"Spot", "Cone"}, {"Row"}},  // again: the catalogue is as it was read
    };
    int k = 0;
    for (const Case& c : cases) {
        // Every case gets a root name of its own, since what earlier cases loaded is still in the
        // scene and the paths must not clash.
        const std::string root = "/Case" + std::to_string(k++);
        SCOPED_TRACE(root + c.extra);
        // The substr(1) drops the leading slash, turning the path "/Case0" into the object name
        // "Case0".
        load(R"({"objects": [{"name": ")" + root.substr(1) +
             R"(", "childrenFrom": {"catalogue": "yards", "template":
                {"$base": "${entry.layout}", "name": "Yard_${number}")" +
             c.extra + "}}}]}");
        // The std::pair spelled out first fixes the element type, which the second braced pair
        // then follows. The pairs hold pointers to the lists in c, which outlives the loop.
        for (const auto& [yard, expected] :
             {std::pair{"/Yard_1", &c.first}, {"/Yard_2", &c.second}}) {
            GameObject& y = at(root + yard);
            std::vector<std::string> names;
            for (int i = 0; i < y.childCount(); ++i) {
                names.push_back(y.child(i)->name());
            }
            EXPECT_EQ(names, *expected) << yard;
        }
        // Only the cases that keep the base's children have a Spot and a Row to look up; with
        // "Own" in their place these paths would not exist. The checks go deeper than names:
        // component fields must survive, and Row must have one child for each of the two entries
        // in spots.
        if (c.first.front() == "Spot") {
            EXPECT_EQ(component<Marker>(root + "/Yard_1/Spot").title, "kept");
            EXPECT_EQ(component<Marker>(root + "/Yard_1/Spot").index, 7);
            EXPECT_EQ(at(root + "/Yard_2/Row").childCount(), 2);
        }
    }

    // A key spelled with an escape is still the key: the layout is expanded, not lent.
    writeContent("catalogues/escaped.json", R"({"entries": [{"layout": {"name": "Yard",
        "children": [{"name": "Row", "children\u0046rom": {"catalogue": "spots",
                                                          "template": {"name": "Spot_${number}"}}}]}}]})");
    load(R"({"objects": [{"name": "Escaped", "childrenFrom": {"catalogue": "escaped",
        "template": {"$base": "${entry.layout}", "name": "Yard_${number}"}}}]})");
    EXPECT_EQ(at("/Escaped/Yard_1/Row").childCount(), 2);

    // Replaces a catalogue that earlier loads in this test have read. The next load has to pick up
    // the new text, as the unknown key "colour" appears only there.
    writeContent("catalogues/yards.json", R"({"entries": [
        {"layout": {"name": "Yard", "children": [{"name": "Bad", "colour": 1}]}}]})");
    const std::string message = loadError(R"({"objects": [{"name": "Broken", "childrenFrom":
        {"catalogue": "yards", "template": {"$base": "${entry.layout}", "name": "Yard_${number}"}}}]})");
    // The scene merely refers to the layout, so the message has to name the catalogue and the
    // entry as well, or the author would look for the bad key in the wrong file.
    EXPECT_NE(message.find("(catalogues/yards.json entry 0)"), std::string::npos) << message;
    EXPECT_NE(message.find("colour"), std::string::npos) << message;
}

// The expanded scene shares the written lists that need nothing done and copies the rest:
// directives below plain lists, plain lists below directives, in the scene and in a
// prefab, build the same tree, and loading again finds the written content unchanged.
TEST_F(CatalogueTest, PlainListsAndListsToExpandBuildTogetherAtAnyDepth) {
    // Only the number of entries matters here: two entries make Spot_1 and Spot_2, and the size is
    // not read.
    writeContent("catalogues/spots.json", R"({"entries": [{"size": 4}, {"size": 6}]})");
    // Gate is a plain list, and Rows is a plain list with a directive one level below it. One
    // prefab therefore holds both a subtree that can be shared and one that has to be expanded.
    writeContent("prefabs/Yard.json", R"({"name": "Yard", "children": [
        {"name": "Gate", "children": [{"name": "Post"}]},
        {"name": "Rows", "children": [{"name": "Row", "childrenFrom": {"catalogue": "spots",
            "template": {"name": "Spot_${number}", "children": [{"name": "Line"}]}}}]}]})");
    // Each pass's roots are named for it: both passes stay in the scene.
    const std::string scene = R"({"objects": [
        {"name": "Plain", "children": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C"}]},
        {"name": "Mixed", "children": [
            {"name": "Kept", "children": [{"name": "Leaf"}]},
            {"name": "Deep", "children": [{"name": "Deeper", "components": [{"type": "Roster",
                "fields": {"pars": {"$catalogue": "levels", "$key": "info.par"}}}],
                "children": [{"name": "Leaf"}]}]}]},
        {"prefab": "Yard", "name": "Yard1", "children": [{"name": "Added", "children": [{"name": "Sub"}]}]},
        {"prefab": "Yard", "name": "Yard2"}]})";
    // "Name(children...)" for an object's subtree.
    std::function<std::string(const GameObject&)> tree = [&](const GameObject& o) {
        // The function calls itself through the std::function variable, which it captures by
        // reference. An object with no children gives its bare name; otherwise "(" comes before
        // the first child and "," before each later one, as in "Plain0(A(B),C)".
        std::string out = o.name();
        for (int i = 0; i < o.childCount(); ++i) {
            out += (i == 0 ? "(" : ",") + tree(*o.child(i));
        }
        return o.childCount() > 0 ? out + ")" : out;
    };
    const std::string yard = "Gate(Post),Rows(Row(Spot_1(Line),Spot_2(Line)))";
    for (const std::string pass : {"0", "1"}) {
        SCOPED_TRACE(pass);
        std::string named = scene;
        // The quotes are part of the search, so "Yard1" matches only the whole name and not the
        // prefab's "Yard". The added 2 covers those quotes in the replaced length. In the first
        // pass "Yard1" becomes "Yard10".
        for (const std::string root : {"Plain", "Mixed", "Yard1", "Yard2"}) {
            named.replace(named.find("\"" + root + "\""), root.size() + 2,
                          "\"" + root + pass + "\"");
        }
        load(named);
        EXPECT_EQ(tree(at("/Plain" + pass)), "Plain" + pass + "(A(B),C)");
        EXPECT_EQ(tree(at("/Mixed" + pass)), "Mixed" + pass + "(Kept(Leaf),Deep(Deeper(Leaf)))");
        EXPECT_EQ(component<Roster>("/Mixed" + pass + "/Deep/Deeper").pars,
                  (std::vector<float>{42.5f, 60.0f, 75.0f}));
        // Children written on a prefab instance come after the prefab's own, unlike the "children"
        // of a template with "$base", which replace them. Yard2 is built from the same prefab and
        // must not show Added, or the first instance would have changed the content they share.
        EXPECT_EQ(tree(at("/Yard1" + pass)), "Yard1" + pass + "(" + yard + ",Added(Sub))");
        EXPECT_EQ(tree(at("/Yard2" + pass)), "Yard2" + pass + "(" + yard + ")");
    }
}

TEST_F(CatalogueTest, UsesOfOneCatalogueInOneSceneLineUp) {
    // The catalogue is used in three ways at once: as records in a field, as values in a button
    // template and as whole layouts. Nothing but the order of the entries connects a button to its
    // level.
    load(R"({"objects": [
        {"name": "Game", "components": [{"type": "Picker"}, {"type": "Roster", "fields": {
            "levels": {"$catalogue": "levels", "$key": "info"}}}]},
        {"name": "Buttons", "childrenFrom": {"catalogue": "levels", "template": {
            "name": "Level_${number2}", "components": [{"type": "Button", "fields": {
                "label": "${entry.title}", "bindings": [{"target": "/Game", "type": "Picker",
                    "operation": "Select", "argument": "${index}"}]}}]}}},
        {"name": "Levels", "childrenFrom": {"catalogue": "levels", "template": {
            "name": "Level_${number2}", "children": ["${entry.layout}"]}}}]})");

    const Roster& roster = component<Roster>("/Game");
    GameObject& buttons = at("/Buttons");
    GameObject& levels = at("/Levels");
    // childCount() is compared as an int, so the unsigned size is cast. Both counts are tied to
    // the roster rather than to a literal 3, since agreement between the three uses is the point.
    ASSERT_EQ(buttons.childCount(), static_cast<int>(roster.levels.size()));
    ASSERT_EQ(levels.childCount(), static_cast<int>(roster.levels.size()));
    const char* layouts[] = {"Track_A", "Track_B", "Track_C"};
    for (int i = 0; i < levels.childCount(); ++i) {
        SCOPED_TRACE(i);
        // The i-th button selects level i, whose layout is the i-th entry's.
        Button& button = *buttons.child(i)->getComponent<Button>();
        ASSERT_TRUE(button.click());
        EXPECT_EQ(component<Picker>("/Game").picked.back(), i);
        EXPECT_EQ(buttons.child(i)->name(), levels.child(i)->name());
        // In the template the placeholder is an element of the "children" list, so each level
        // object wraps exactly one layout instead of becoming it.
        ASSERT_EQ(levels.child(i)->childCount(), 1);
        EXPECT_EQ(levels.child(i)->child(0)->name(), layouts[i]);
    }
    EXPECT_EQ(roster.levels[1].name, "corner");
    EXPECT_EQ(buttons.child(1)->getComponent<Button>()->label, "Tight Corner");
}

TEST_F(CatalogueTest, NestedChildrenFromFillsItsTemplateFromItsOwnEntries) {
    writeContent("catalogues/spots.json", R"({"entries": [{"size": 4}, {"size": 6}]})");
    // The inner template is left alone while the outer one is filled, and then takes its values
    // from spots. "${entry.size}" could not be filled from a level, which has no such key, and the
    // inner "${number}" starts at 1 again under every level.
    load(R"({"objects": [{"name": "Levels", "childrenFrom": {"catalogue": "levels",
        "template": {"name": "Level_${number}", "childrenFrom": {"catalogue": "spots",
            "template": {"name": "Spot_${number}", "components": [
                {"type": "Marker", "fields": {"index": "${entry.size}"}}]}}}}}]})");

    ASSERT_EQ(at("/Levels").childCount(), 3);
    // Looks at the first and the last level, so that an expansion that worked only once, or ran on
    // across levels, would be noticed.
    for (const std::string level : {"/Levels/Level_1", "/Levels/Level_3"}) {
        ASSERT_EQ(at(level).childCount(), 2);
        EXPECT_EQ(component<Marker>(level + "/Spot_1").index, 4);
        EXPECT_EQ(component<Marker>(level + "/Spot_2").index, 6);
    }
}

TEST_F(CatalogueTest, AnEmptyCatalogueMakesNoChildren) {
    writeContent("catalogues/none.json", R"({"entries": []})");
    // With no entries the template is never filled in, and a "$key" has nothing it could be
    // missing from. The result is an empty list and not an error, and the children written in the
    // file stay.
    load(R"({"objects": [
        {"name": "Menu", "children": [{"name": "Back"}],
         "childrenFrom": {"catalogue": "none", "template": {"name": "X_${index}"}}},
        {"name": "Game", "components": [{"type": "Roster", "fields": {
            "titles": {"$catalogue": "none", "$key": "title"}}}]}]})");

    ASSERT_EQ(at("/Menu").childCount(), 1);
    EXPECT_TRUE(component<Roster>("/Game").titles.empty());
}

// --- Errors ----------------------------------------------------------------------------

struct ErrorCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The full JSON text of a scene that must fail to load.
    std::string scene;
    std::vector<std::string> expected;  // substrings of the message
};

// GoogleTest finds this overload by the argument's type and uses it whenever it prints the
// parameter, so the output shows the short name of the case.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs each ErrorCase with a set of faulty catalogues in place. Every case gets all of the files,
// but only those its scene refers to come into play.
class CatalogueErrorTest : public CatalogueTest, public ::testing::WithParamInterface<ErrorCase> {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        writeContent("catalogues/broken.json", "{\"entries\": [\n  {\"a\": 1},,\n]}");
        writeContent("catalogues/bare.json", R"([{"a": 1}])");
        writeContent("catalogues/noentries.json", R"({"catalogue": "noentries"})");
        writeContent("catalogues/typo.json", R"({"entrys": []})");
        // The first entry is valid and the second is a bare number, so the error must name entry
        // 1, counting from 0.
        writeContent("catalogues/numbers.json", R"({"entries": [{"a": 1}, 5]})");
        // The third entry lacks "info".
        writeContent("catalogues/partial.json", R"({"entries": [
            {"info": {"par": 1}}, {"info": {"par": 2}}, {"title": "No info"}]})");
        // Each entry's node makes children from this same catalogue again.
        writeContent("catalogues/loop.json", R"({"entries": [{"node": {"name": "N",
            "childrenFrom": {"catalogue": "loop", "template": "${entry.node}"}}}]})");
        // The second layout sets a field Marker does not have.
        writeContent("catalogues/tracks.json", R"({"entries": [
            {"layout": {"name": "Good"}},
            {"layout": {"name": "Bad", "components": [{"type": "Marker",
                                                       "fields": {"nope": 1}}]}}]})");
        // The titles of this prefab cannot be read. A scene that only places it has to be told
        // about the prefab's file, while the case that also has a bad reference in its override
        // expects that one to be reported first.
        writeContent("prefabs/Board.json", R"({"name": "Board", "components": [
            {"type": "Roster", "fields": {"titles": {"$catalogue": "gone"}}}]})");
    }
};

TEST_P(CatalogueErrorTest, NamesFileObjectCatalogueAndEntryAndLeavesNothingBehind) {
    const ErrorCase& c = GetParam();
    // An empty result means that the scene loaded after all, so the test stops there before it
    // looks for the message parts.
    const std::string message = loadError(c.scene);
    ASSERT_FALSE(message.empty()) << "the scene loaded";
    for (const std::string& part : c.expected) {
        EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
    }
    // Messages name files relative to the content folder, as in "catalogues/broken.json". The
    // folder's full path differs between machines and must not show up.
    EXPECT_EQ(message.find(contentDir().string()), std::string::npos) << message;
    // A failed load has to undo what it had begun. In the tracks catalogue, for instance, entry 0
    // is a good layout and the error only comes with entry 1, yet neither an object nor a
    // component may remain.
    EXPECT_TRUE(engine().roots().empty());
    EXPECT_TRUE(engine().liveComponents().empty());
}

// /Menu making its children from `catalogue` with `pattern` as the template.
std::string menuFrom(const std::string& catalogue, const std::string& pattern) {
    // The catalogue name gets its quotes here, but the pattern is pasted in as raw JSON. A caller
    // that wants a string template has to include the quotes itself, as in R"("${entry.layout}")".
    return R"({"objects": [{"name": "Menu", "childrenFrom": {"catalogue": ")" + catalogue +
           R"(", "template": )" + pattern + "}}]}";
}

// /Game with a Roster whose `field` is `value`.
std::string rosterWith(const std::string& field, const std::string& value) {
    // As in menuFrom, the field name is quoted here and the value is raw JSON, so it can be a
    // "$catalogue" reference object.
    return R"({"objects": [{"name": "Game", "components": [{"type": "Roster", "fields": {")" +
           field + R"(": )" + value + "}}]}]}";
}

// Every listed part must occur somewhere in the message, in no set order. Adjacent literals
// without a comma join into one part, while a comma starts a new one, as in MalformedCatalogue,
// where the parser's own wording between the two parts is left open. Most parts spell out the
// chain from scene file to object, field or directive, then catalogue and entry. The lambda at the
// end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, CatalogueErrorTest,
    ::testing::Values(
        // --- The catalogue file.
        ErrorCase{"UnknownCatalogueForChildren",
                  menuFrom("levls", R"({"name": "X"})"),
                  {"scenes/Test.json: /Menu: childrenFrom: no catalogue 'levls' "
                   "(catalogues/levls.json)"}},
        ErrorCase{"UnknownCatalogueForAField",
                  rosterWith("titles", R"({"$catalogue": "levls"})"),
                  {"scenes/Test.json: /Game: Roster.titles: no catalogue 'levls' "
                   "(catalogues/levls.json)"}},
        ErrorCase{"CatalogueNameLeavingTheFolder",
                  menuFrom("../scenes/Test", R"({"name": "X"})"),
                  {"scenes/Test.json: /Menu: childrenFrom: expected a catalogue name, got "
                   "\"../scenes/Test\""}},
        ErrorCase{"MalformedCatalogue",
                  menuFrom("broken", R"({"name": "X"})"),
                  {"scenes/Test.json: /Menu: childrenFrom: catalogues/broken.json: invalid JSON: ",
                   "line 2, column 12"}},
        ErrorCase{"CatalogueThatIsABareList",
                  menuFrom("bare", R"({"name": "X"})"),
                  {"/Menu: childrenFrom: catalogues/bare.json: expected {\"entries\": [...]}"}},
        ErrorCase{"CatalogueWithoutEntries",
                  menuFrom("noentries", R"({"name": "X"})"),
                  {"catalogues/noentries.json: a catalogue needs an 'entries' list"}},
        ErrorCase{"CatalogueWithAnUnknownKey",
                  rosterWith("titles", R"({"$catalogue": "typo"})"),
                  {"/Game: Roster.titles: catalogues/typo.json: unknown key 'entrys'"}},
        ErrorCase{"EntryThatIsNotAnObject",
                  menuFrom("numbers", R"({"name": "X"})"),
                  {"/Menu: childrenFrom: catalogues/numbers.json: entry 1: expected an object, "
                   "got 5"}},
        // --- Field values.
        ErrorCase{"EntryMissingTheKey",
                  rosterWith("pars", R"({"$catalogue": "partial", "$key": "info.par"})"),
                  {"scenes/Test.json: /Game: Roster.pars: catalogues/partial.json: entry 2: the "
                   "entry has no 'info.par'"}},
        ErrorCase{"ReferenceWithAnUnknownKey",
                  rosterWith("titles", R"({"$catalogue": "levels", "$kee": "title"})"),
                  {"/Game: Roster.titles: unknown key '$kee'"}},
        ErrorCase{"ReferenceWithAMalformedKey",
                  rosterWith("titles", R"({"$catalogue": "levels", "$key": "info..par"})"),
                  {"/Game: Roster.titles: $key: expected a key"}},
        ErrorCase{"ListOfTheWrongKindForTheField",
                  rosterWith("pars", R"({"$catalogue": "levels", "$key": "title"})"),
                  {"scenes/Test.json: /Game: Roster.pars: element 0: expected a number"}},
        ErrorCase{"ReferenceInAnOverride",
                  R"({"objects": [{"prefab": "Board", "name": "B", "override": {"": {"Roster": {
                      "pars": {"$catalogue": "levels", "$key": "par"}}}}}]})",
                  {"scenes/Test.json: /B: override: Roster.pars: catalogues/levels.json: entry 0: "
                   "the entry has no 'par'"}},
        ErrorCase{"ReferenceInAPrefabNamesThePrefabFile",
                  R"({"objects": [{"name": "Hall", "children": [{"prefab": "Board"}]}]})",
                  {"prefabs/Board.json: /Hall/Board: Roster.titles: no catalogue 'gone'"}},
        // --- Templates.
        ErrorCase{"EntryMissingAPlaceholdersKey",
                  menuFrom("partial", R"({"name": "P_${entry.info.par}"})"),
                  {"scenes/Test.json: /Menu: childrenFrom: catalogues/partial.json: entry 2: "
                   "'${entry.info.par}': the entry has no 'info.par'"}},
        ErrorCase{"UnknownPlaceholder",
                  menuFrom("levels", R"({"name": "Level_${idx}"})"),
                  {"/Menu: childrenFrom: catalogues/levels.json: entry 0: unknown placeholder "
                   "'${idx}'"}},
        ErrorCase{"UnterminatedPlaceholder",
                  menuFrom("levels", R"({"name": "Level_${index"})"),
                  {"catalogues/levels.json: entry 0: unterminated placeholder in "
                   "\"Level_${index\""}},
        ErrorCase{"ObjectInsideALongerString",
                  menuFrom("levels", R"({"name": "Level ${entry.info}"})"),
                  {"/Menu: childrenFrom: catalogues/levels.json: entry 0: '${entry.info}' is an "
                   "object, which cannot stand inside a longer string"}},
        ErrorCase{"TemplateThatMakesNoObject",
                  menuFrom("levels", R"("${entry.title}")"),
                  {"catalogues/levels.json: entry 0: the template made \"First Gear\", expected "
                   "an object definition"}},
        ErrorCase{"BaseThatIsNotAnObject",
                  menuFrom("levels", R"({"$base": "${entry.title}", "name": "X"})"),
                  {"catalogues/levels.json: entry 0: $base: expected an object, got "
                   "\"First Gear\""}},
        ErrorCase{"UnknownChildrenFromKey",
                  R"({"objects": [{"name": "Menu", "childrenFrom": {"catalogue": "levels",
                      "templat": {}}}]})",
                  {"scenes/Test.json: /Menu: childrenFrom: unknown key 'templat'"}},
        ErrorCase{"ChildrenFromWithoutATemplate",
                  R"({"objects": [{"name": "Menu", "childrenFrom": {"catalogue": "levels"}}]})",
                  {"/Menu: childrenFrom: needs a 'template'"}},
        ErrorCase{"ChildrenThatAreNotAList",
                  R"({"objects": [{"name": "Menu", "children": {},
                      "childrenFrom": {"catalogue": "levels", "template": {"name": "X"}}}]})",
                  {"/Menu: children: expected a list"}},
        ErrorCase{"CatalogueMakingChildrenFromItself",
                  menuFrom("loop", R"("${entry.node}")"),
                  {"scenes/Test.json (catalogues/loop.json entry 0): /Menu/N: childrenFrom: "
                   "catalogue cycle: loop -> loop"}},
        // --- Building what an entry made.
        ErrorCase{"BadFieldInASplicedEntryNamesTheEntry",
                  menuFrom("tracks", R"("${entry.layout}")"),
                  {"scenes/Test.json (catalogues/tracks.json entry 1): /Menu/Bad: Marker.nope: "
                   "unknown field"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

}  // namespace
