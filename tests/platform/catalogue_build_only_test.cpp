// Catalogues that grow: "buildOnly" children (one entry built in full, the others left as
// empty, named objects), and large catalogue files, whose entries keep their large values
// in the file until an object is built from them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace {

using namespace platform;

// Writes catalogue files, loads scenes that take children and lists from them, and checks the
// objects built, the lists filled in and the errors reported. Most catalogues are generated, with
// the number of props setting the file's size, so that the same scene runs against small and large
// files. A test sets picked_ and then loads, since the chooser reads it from the fixture, and
// clears the scene before loading into it again. Tally serves both sides: in a layout its index
// tells which entry was built, and in /Game its titles show what was read from every entry. The
// later tests use a small handwritten catalogue to check grouping, defaults and entries added by a
// source.
class Tally : public Behaviour {
  public:
    // Generated indexes count from 0, so -1 shows a field that was never filled in.
    int index = -1;
    std::vector<std::string> titles;
};

// `count` levels; each layout holds `props` props, so a large count of props makes a file
// past the size at which catalogues are indexed.
std::string levelsCatalogue(int count, int props, const std::string& titlePrefix = "Level") {
    std::string text = R"({"catalogue": "levels", "entries": [)";
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "" : ",";
        text += R"({"title": ")" + titlePrefix + " " + std::to_string(i) + R"(", "layout": {)";
        // The index repeats the entry's place, so a built object can be traced back to its entry.
        text += R"("name": "Layout", "components": [{"type": "Tally", "fields": {"index": )" +
                std::to_string(i) + "}}], \"children\": [";
        for (int p = 0; p < props; ++p) {
            // Prop p of entry i is placed at (p, 0, i), so the last of 400 props has x = 399.
            text += (p == 0 ? "" : ",") + std::string(R"({"name": "Prop_)") + std::to_string(p) +
                    R"(", "position": [)" + std::to_string(p) + ", 0, " + std::to_string(i) + "]}";
        }
        text += "]}}";
    }
    return text + "]}";
}

// /Game collects the title of every entry, while /Levels gets one child per entry. The template's
// own name replaces the "Layout" of its base. For the first entry ${number2} gives 01 and ${index}
// gives 0, so the child is Level_01 at z = 0.
constexpr const char* kLevelsScene = R"({"objects": [
    {"name": "Game", "components": [{"type": "Tally", "fields": {
        "titles": {"$catalogue": "levels", "$key": "title"}}}]},
    {"name": "Levels", "childrenFrom": {"catalogue": "levels", "buildOnly": "Picked",
     "template": {"$base": "${entry.layout}", "name": "Level_${number2}", "active": false,
                  "position": [0, 0, "${index}"]}}}]})";

class CatalogueBuildOnlyTest : public testing_support::ContentFixture {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine()
            .types()
            .add<Tally>("Tally")
            .field("index", &Tally::index)
            .field("titles", &Tally::titles);
        // The lambda reads picked_ when it is called, so a test only has to set it before the
        // load. It ignores the count it is handed and may therefore answer with an index past the
        // last entry.
        engine().types().addChildChooser("Picked",
                                         [this](Engine&, std::size_t) { return picked_; });
    }
    void TearDown() override {
        forgetSharedContentJson();
        ContentFixture::TearDown();
    }

    // Destroys the roots and runs a frame before the next load. References and pointers into the
    // scene taken earlier must not be used after this.
    void clearScene() {
        for (GameObject* root : engine().roots()) {
            engine().destroy(*root);
        }
        engine().runFrame(0.02f);
    }

    // Which level children have anything built in them.
    std::vector<int> builtLevels() {
        // A generated layout brings both a Tally and props, and an empty child has neither, so
        // either one marks a built level. Tests compare the whole list, so a level built by
        // mistake fails them as surely as a missing one.
        std::vector<int> built;
        const GameObject& levels = at("/Levels");
        for (int i = 0; i < levels.childCount(); ++i) {
            const GameObject* level = levels.child(i);
            if (level->childCount() > 0 || level->getComponent<Tally>() != nullptr) {
                built.push_back(i);
            }
        }
        return built;
    }

    std::size_t picked_ = 0;
};

TEST_F(CatalogueBuildOnlyTest, OnlyTheChosenEntryIsBuiltAndEveryChildKeepsItsPlaceAndName) {
    // A small catalogue (parsed whole) and one large enough to be indexed behave alike, and
    // a later load choosing another entry (the empty children kept with the index) too.
    for (const int props : {2, 400}) {
        writeContent("catalogues/levels.json", levelsCatalogue(12, props));
        // Going back to 7 checks that an entry left empty by the load that chose 2 can still be
        // built in full.
        for (const std::size_t picked : {7u, 2u, 7u}) {
            SCOPED_TRACE("props per level " + std::to_string(props) + ", entry " +
                         std::to_string(picked));
            picked_ = picked;
            load(kLevelsScene);

            const GameObject& levels = at("/Levels");
            ASSERT_EQ(levels.childCount(), 12);
            for (int i = 0; i < 12; ++i) {
                const GameObject* level = levels.child(i);
                // The number is i + 1 in two digits: i = 8 gives Level_09 and i = 9 gives
                // Level_10.
                EXPECT_EQ(level->name(),
                          "Level_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
                // This and the position come from the template, so they must hold for the empty
                // children as well as for the chosen one.
                EXPECT_FALSE(level->activeSelf());
                EXPECT_FLOAT_EQ(level->position().z, static_cast<float>(i));
            }
            EXPECT_EQ(builtLevels(), std::vector<int>{static_cast<int>(picked)});
            const GameObject& chosen = *levels.child(static_cast<int>(picked));
            EXPECT_EQ(chosen.childCount(), props);
            EXPECT_EQ(chosen.getComponent<Tally>()->index, static_cast<int>(picked));
            EXPECT_FLOAT_EQ(chosen.child(props - 1)->position().x, static_cast<float>(props - 1));
            // The small values of every entry are read all the same.
            const Tally& game = component<Tally>("/Game");
            ASSERT_EQ(game.titles.size(), 12u);
            EXPECT_EQ(game.titles[11], "Level 11");
            clearScene();
        }
    }
}

TEST_F(CatalogueBuildOnlyTest, AChooserOutsideTheEntriesBuildsNoneAndAnUnknownOneIsAnError) {
    // A small catalogue and one large enough to be indexed.
    for (const int props : {1, 2500}) {
        SCOPED_TRACE("props per level " + std::to_string(props));
        writeContent("catalogues/levels.json", levelsCatalogue(3, props));
        // Three entries have indexes 0 to 2, so 3 is the first one outside. The children are still
        // made, but all of them stay empty.
        picked_ = 3;
        load(kLevelsScene);
        EXPECT_EQ(at("/Levels").childCount(), 3);
        EXPECT_TRUE(builtLevels().empty());
        clearScene();
    }
    // 256u << 10 is 262144 bytes. The file is the one from the last round, with 2500 props per
    // level; the check fails if generated files shrink, instead of letting the test quietly cover
    // small files only.
    ASSERT_GE(std::filesystem::file_size(contentDir() / "catalogues/levels.json"), 256u << 10);

    const std::string error = loadError(R"({"objects": [{"name": "L", "childrenFrom":
        {"catalogue": "levels", "buildOnly": "Nobody", "template": {"name": "x${index}"}}}]})");
    EXPECT_EQ(error,
              "scenes/Test.json: /L: childrenFrom: buildOnly: no chooser 'Nobody' is "
              "registered");
}

TEST_F(CatalogueBuildOnlyTest, ALargeCatalogueBuildsWhatItsWholeTextWouldAndSeesEveryRewrite) {
    // The prefixes "Old" and "New" make the titles tell which version of the file was read.
    writeContent("catalogues/levels.json", levelsCatalogue(30, 300, "Old"));
    ASSERT_GE(std::filesystem::file_size(contentDir() / "catalogues/levels.json"), 256u << 10);
    // Without "buildOnly" every layout is built, read back from the file entry by entry.
    load(R"({"objects": [{"name": "Levels", "childrenFrom": {"catalogue": "levels",
        "template": {"$base": "${entry.layout}", "name": "L${index}"}}}]})");
    const GameObject& levels = at("/Levels");
    ASSERT_EQ(levels.childCount(), 30);
    EXPECT_EQ(levels.child(29)->childCount(), 300);
    EXPECT_EQ(levels.child(29)->getComponent<Tally>()->index, 29);
    clearScene();

    // A rewritten file is read again, whatever its size.
    writeContent("catalogues/levels.json", levelsCatalogue(31, 300, "New"));
    // Index 30 exists only in the rewritten file, which has 31 entries instead of 30.
    picked_ = 30;
    load(kLevelsScene);
    EXPECT_EQ(component<Tally>("/Game").titles.back(), "New 30");
    EXPECT_EQ(builtLevels(), std::vector<int>{30});
}

TEST_F(CatalogueBuildOnlyTest, BracketsQuotesAndEscapesInStringsDoNotMisleadTheIndex) {
    // Text that looks like structure, inside strings at every depth of a large file.
    std::string text = levelsCatalogue(20, 300);
    const std::string tricky = R"(Prop \"{[}]\\ \u0041)";
    for (std::size_t at = text.find("Prop_"); at != std::string::npos;
         at = text.find("Prop_", at + tricky.size())) {
        text.replace(at, 5, tricky);
    }
    // The replacement starts with the same seven characters as the search text, so searching again
    // from the same place would find it forever. It is 12 characters long, and a step of 20 passes
    // it while staying far short of the next title.
    for (std::size_t at = text.find("\"Level "); at != std::string::npos;
         at = text.find("\"Level ", at + 20)) {
        text.replace(at, 7, R"("Level \"]} )");
    }
    writeContent("catalogues/levels.json", text);
    ASSERT_GE(std::filesystem::file_size(contentDir() / "catalogues/levels.json"), 256u << 10);
    picked_ = 13;
    load(kLevelsScene);
    EXPECT_EQ(builtLevels(), std::vector<int>{13});
    const GameObject& chosen = *at("/Levels").child(13);
    ASSERT_EQ(chosen.childCount(), 300);
    EXPECT_EQ(chosen.child(299)->name(), "Prop \"{[}]\\ A299");
    EXPECT_EQ(component<Tally>("/Game").titles.at(19), "Level \"]} 19");
}

TEST_F(CatalogueBuildOnlyTest, EntriesASourceAddsToALargeCatalogueAreSeenByEveryLoad) {
    writeContent("catalogues/levels.json", levelsCatalogue(20, 300));
    ASSERT_GE(std::filesystem::file_size(contentDir() / "catalogues/levels.json"), 256u << 10);
    std::shared_ptr<const json> added;
    // The lambda holds a reference to the local variable, so assigning to it before a load changes
    // what the source returns. The variable must outlive every load in this test.
    engine().types().addCatalogueSource("levels", [&added](Engine&, std::size_t) { return added; });
    // The layout has a Tally but no children, which is enough for builtLevels to count it as
    // built.
    const auto entry = [](const std::string& title, int index) {
        return json::parse(R"({"title": ")" + title + R"(", "layout": {"name": "Mine",
            "components": [{"type": "Tally", "fields": {"index": )" +
                           std::to_string(index) + "}}]}}");
    };
    // The same list again, another list, none: each load sees what the source hands it.
    const auto one = std::make_shared<const json>(json::array({entry("Mine A", 100)}));
    const auto two =
        std::make_shared<const json>(json::array({entry("Mine B", 200), entry("Mine C", 300)}));
    struct Step {
        std::shared_ptr<const json> added;
        std::size_t picked;
        std::vector<std::string> lastTitles;
        int builtIndex;
    };
    // The file's 20 entries take indexes 0 to 19, so added ones start at 20. With two added, index
    // 21 is Mine C, whose Tally holds 300; with none, 19 is the file's own last entry. Indexes of
    // 100 and more cannot come from the file, so they prove that an added layout was built.
    const std::vector<Step> steps = {{one, 20, {"Level 19", "Mine A"}, 100},
                                     {one, 20, {"Level 19", "Mine A"}, 100},
                                     {two, 21, {"Mine B", "Mine C"}, 300},
                                     {nullptr, 19, {"Level 18", "Level 19"}, 19}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("load " + std::to_string(i));
        added = steps[i].added;
        picked_ = steps[i].picked;
        load(kLevelsScene);
        const std::vector<std::string>& titles = component<Tally>("/Game").titles;
        // The range below starts two before the end, so a shorter list has to stop the test here.
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(titles.end() - 2, titles.end()), steps[i].lastTitles);
        const GameObject& levels = at("/Levels");
        // Added entries get children too: the four loads make 21, 21, 22 and 20.
        EXPECT_EQ(static_cast<std::size_t>(levels.childCount()), titles.size());
        EXPECT_EQ(builtLevels(), std::vector<int>{static_cast<int>(steps[i].picked)});
        const GameObject* chosen = levels.child(static_cast<int>(steps[i].picked));
        ASSERT_NE(chosen->getComponent<Tally>(), nullptr);
        EXPECT_EQ(chosen->getComponent<Tally>()->index, steps[i].builtIndex);
        clearScene();
    }
}

TEST_F(CatalogueBuildOnlyTest, ABrokenLargeCatalogueIsReportedAsAnyBrokenFileIs) {
    const std::string good = levelsCatalogue(30, 300);
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    std::string badNumber = good;
    // The searched text is 13 characters long, so the replaced one is the first digit after the
    // bracket. The last prop's [299, 0, 29] becomes [-x99, 0, 29], which is not JSON.
    badNumber.replace(badNumber.rfind("\"position\": [") + 13, 1, "-x");
    std::string notAnObject = good;
    // Inserts right after the bracket that opens the list, so the number 3 becomes entry 0 and the
    // real entries move up by one.
    notAnObject.insert(notAnObject.find("[{\"title\"") + 1, "3, ");
    // For the unknown key, substr(1) drops the opening brace that the new start supplies again.
    // For the missing end, the last two characters cut off are the ones closing the list and the
    // outer object.
    const std::vector<Case> cases = {
        {"invalid JSON deep in a layout", badNumber,
         "catalogues/levels.json: invalid JSON: parse error at line 1"},
        {"an entry that is not an object", notAnObject,
         "catalogues/levels.json: entry 0: expected an object, got 3"},
        {"an unknown top-level key", "{\"levles\": 1, " + good.substr(1),
         "catalogues/levels.json: unknown key 'levles'"},
        {"a missing end", good.substr(0, good.size() - 2),
         "catalogues/levels.json: invalid JSON: parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeContent("catalogues/levels.json", c.text);
        // The bad number sits in the last entry, 29, while entry 0 is chosen, so the error must be
        // reported even though that layout would not be built.
        picked_ = 0;
        const std::string error = loadError(kLevelsScene);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace

namespace {

using namespace platform;

// Receives the group placeholders and the collected list. The -1 defaults differ from every first
// index and count expected below, so an unfilled field shows.
class Label : public Behaviour {
  public:
    std::string text;
    int first = -1;
    int count = -1;
    std::vector<std::string> sets;
};

class CatalogueGroupsTest : public testing_support::ContentFixture {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine()
            .types()
            .add<Label>("Label")
            .field("text", &Label::text)
            .field("first", &Label::first)
            .field("count", &Label::count)
            .field("sets", &Label::sets);
        // An entry with no set, or an empty one, falls into the group before it: entries 0 to 2
        // form Easy, and 3 and 4 form Hard.
        writeContent("catalogues/levels.json", R"({"entries": [
            {"set": "Easy", "title": "a"}, {"title": "b"}, {"set": "Easy", "title": "c"},
            {"set": "Hard", "title": "d"}, {"set": "", "title": "e"}]})");
    }
};

TEST_F(CatalogueGroupsTest, GroupByMakesOneChildPerRunOfEntriesNamingTheSameGroup) {
    load(R"({"objects": [{"name": "Sets", "childrenFrom": {"catalogue": "levels",
        "groupBy": "set", "template": {"name": "Set_${number}", "components": [{"type": "Label",
        "fields": {"text": "${group.title}: ${entry.title}", "first": "${group.first}",
                   "count": "${group.count}"}}]}}}]})");
    const GameObject& sets = at("/Sets");
    ASSERT_EQ(sets.childCount(), 2);
    const Label& easy = *sets.child(0)->getComponent<Label>();
    const Label& hard = *sets.child(1)->getComponent<Label>();
    // ${number} counts groups here, not entries: Hard is the second group although its first entry
    // is the catalogue's fourth.
    EXPECT_EQ(sets.child(1)->name(), "Set_2");
    EXPECT_EQ(easy.text, "Easy: a");  // the group's first entry fills ${entry...}
    EXPECT_EQ(easy.first, 0);
    EXPECT_EQ(easy.count, 3);
    EXPECT_EQ(hard.text, "Hard: d");
    EXPECT_EQ(hard.first, 3);
    EXPECT_EQ(hard.count, 2);

    // Outside a group the group's placeholders are unknown.
    const std::string error = loadError(R"({"objects": [{"name": "L", "childrenFrom":
        {"catalogue": "levels", "template": {"name": "x${group.title}"}}}]})");
    EXPECT_NE(error.find("unknown placeholder '${group.title}'"), std::string::npos) << error;
}

TEST_F(CatalogueGroupsTest, ADefaultStandsForAKeyAnEntryLacksAndASourceAddsEntries) {
    // The source is told how many entries the file itself holds, five here, and its own entry
    // comes after them.
    engine().types().addCatalogueSource("levels", [](Engine&, std::size_t fileEntries) {
        EXPECT_EQ(fileEntries, 5u);
        return std::make_shared<const json>(json::parse(R"([{"set": "Mine", "title": "f"}])"));
    });
    load(R"({"objects": [{"name": "Game", "components": [{"type": "Label", "fields": {
        "sets": {"$catalogue": "levels", "$key": "set", "$default": "-"}}}]},
        {"name": "Sets", "childrenFrom": {"catalogue": "levels", "groupBy": "set",
         "template": {"name": "${group.title}"}}}]})");
    // The default stands in only where the key is absent, as in entry 1. Entry 4 has the key with
    // an empty value, and that is kept as it is.
    EXPECT_EQ(component<Label>("/Game").sets,
              (std::vector<std::string>{"Easy", "-", "Easy", "Hard", "", "Mine"}));
    EXPECT_NE(engine().findByPath("/Sets/Mine"), nullptr);
    // The groups are Easy, Hard and the added Mine.
    EXPECT_EQ(at("/Sets").childCount(), 3);

    const std::string error = loadError(R"({"objects": [{"name": "Game", "components": [
        {"type": "Label", "fields": {"sets": {"$catalogue": "levels", "$key": "set"}}}]}]})");
    // Without a default the first entry lacking the key ends the load, and entry 1 is the first
    // one without a set.
    EXPECT_NE(error.find("entry 1: the entry has no 'set'"), std::string::npos) << error;
}

TEST_F(CatalogueBuildOnlyTest, ALargeCatalogueGivesEveryLoadTheSameListAndNamesItInErrors) {
    writeContent("catalogues/levels.json", levelsCatalogue(30, 300));
    ASSERT_GE(std::filesystem::file_size(contentDir() / "catalogues/levels.json"), 256u << 10);
    // The second load is given the list the first one made.
    for (int round = 0; round < 2; ++round) {
        picked_ = 29;
        load(kLevelsScene);
        const std::vector<std::string>& titles = component<Tally>("/Game").titles;
        ASSERT_EQ(titles.size(), 30u) << "round " << round;
        EXPECT_EQ(titles.front(), "Level 0") << "round " << round;
        EXPECT_EQ(titles.back(), "Level 29") << "round " << round;
        EXPECT_EQ(builtLevels(), std::vector<int>{29}) << "round " << round;
        clearScene();
    }
    // A list a field cannot take, made or kept, names the catalogue it came from; a key no
    // entry has is reported each time, nothing kept for it.
    const char* wrongField = R"({"objects": [{"name": "Game", "components": [
        {"type": "Tally", "fields": {"index": {"$catalogue": "levels", "$key": "title"}}}]}]})";
    const char* missingKey = R"({"objects": [{"name": "Game", "components": [
        {"type": "Tally", "fields": {"titles": {"$catalogue": "levels", "$key": "nope"}}}]}]})";
    // The first round meets the errors fresh and the second repeats them, so anything kept from
    // the first must not change or hide the message.
    for (int round = 0; round < 2; ++round) {
        const std::string wrong = loadError(wrongField);
        EXPECT_NE(wrong.find("Tally.index: "), std::string::npos) << wrong;
        EXPECT_NE(wrong.find("(taken from catalogues/levels.json)"), std::string::npos) << wrong;
        const std::string missing = loadError(missingKey);
        // None of the entries has this key, so the first one is named.
        EXPECT_NE(missing.find("catalogues/levels.json: entry 0: the entry has no 'nope'"),
                  std::string::npos)
            << missing;
    }
    // A file that writes "entries" twice is read as the parser reads it: the last list.
    writeContent("catalogues/levels.json",
                 R"({"entries": [{"title": "Stray"}], )" + levelsCatalogue(30, 300).substr(1));
    picked_ = 2;
    load(kLevelsScene);
    EXPECT_EQ(component<Tally>("/Game").titles.size(), 30u);
    EXPECT_EQ(component<Tally>("/Game").titles.front(), "Level 0");
    clearScene();
    writeContent("catalogues/levels.json", levelsCatalogue(30, 300));
    // So is an empty child's name that cannot be filled in, and the chosen child's.
    const char* badEmptyName = R"({"objects": [{"name": "Levels", "childrenFrom": {
        "catalogue": "levels", "buildOnly": "Picked", "template": {"name": "L_${entry.nope}"}}}]})";
    // Entry 0 is an empty child when 3 is picked and the chosen child when 0 is picked. Both ways
    // of making a child must report the unknown placeholder against entry 0.
    for (const std::size_t picked : {3u, 0u}) {
        picked_ = picked;
        const std::string error = loadError(badEmptyName);
        EXPECT_NE(error.find("scenes/Test.json: /Levels: childrenFrom: catalogues/levels.json: "
                             "entry 0: "),
                  std::string::npos)
            << error;
    }
}

}  // namespace
