// The editor's document and changes: the canonical writer's round trip over every built-in
// level, undo and redo, snapping, moving a selection of several pieces, the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "editor/CanonicalJson.h"
#include "editor/EditorModel.h"

namespace {

using editor::EditorModel;
using editor::Json;
using editor::LevelDocument;

// Reads the bytes unchanged, which the comparison with the shipped catalogue's exact text relies
// on. A missing file gives an empty string, and parsing that throws in catalogue().
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json catalogue() {
    return Json::parse(readFile(std::string(KERBSIDE_CONTENT_DIR) + "/catalogues/levels.json"));
}

// Every test builds its own model, so the undo depths and piece indexes it checks depend on its
// own steps alone.
EditorModel freshModel() {
    return EditorModel(editor::PiecePalette::fromContent(KERBSIDE_CONTENT_DIR));
}

TEST(CanonicalWriter, EveryBuiltInLevelSavedAndReopenedSavesToTheSameBytes) {
    const Json entries = catalogue()["entries"];
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string error;
        const auto first = LevelDocument::fromJson(entries[i], error);
        // An assertion and not an expectation, because the result is dereferenced next. The
        // entry's number is printed to find the level at fault.
        ASSERT_TRUE(first) << "entry " << i << ": " << error;
        const std::string saved = first->savedText();
        const auto reopened = LevelDocument::fromText(saved, error);
        ASSERT_TRUE(reopened) << "entry " << i << ": " << error;
        EXPECT_EQ(reopened->savedText(), saved) << "entry " << i;
        // Nothing is lost: the saved entry reads back as the same values.
        EXPECT_EQ(Json::parse(saved), entries[i]) << "entry " << i;
    }
}

TEST(CanonicalWriter, TheResavedCatalogueIsAFixedPointAndKeepsEveryValue) {
    const Json original = catalogue();
    const std::string once = editor::canonicalJson(original);
    // Writing, reading and writing again must give the same text. That alone would also hold for a
    // writer that dropped values, so the comparison with the original is needed beside it.
    EXPECT_EQ(editor::canonicalJson(Json::parse(once)), once);
    EXPECT_EQ(Json::parse(once), original);
}

// The built-in levels are kept as the editor writes them (`kerbside --resave-levels`), so a
// level opened in the editor and saved again changes nothing but what was edited.
TEST(CanonicalWriter, TheShippedCatalogueIsInTheEditorsForm) {
    const std::string shipped =
        readFile(std::string(KERBSIDE_CONTENT_DIR) + "/catalogues/levels.json");
    Json resaved = Json::parse(shipped);
    // Taken by reference, so each entry is replaced in place while everything outside "entries"
    // goes to the writer as it was read.
    for (Json& entry : resaved["entries"]) {
        std::string error;
        const auto doc = LevelDocument::fromJson(entry, error);
        ASSERT_TRUE(doc) << error;
        entry = doc->savedEntry();
    }
    // The file ends in a line break that canonicalJson does not write. Comparing inside
    // EXPECT_TRUE makes a failure print the command to run instead of two whole catalogues.
    EXPECT_TRUE(editor::canonicalJson(resaved) + "\n" == shipped)
        << "run kerbside --resave-levels content/catalogues/levels.json";
}

// Whole numbers lose their ".0" and minus zero becomes plain 0, while what fits stays on one line.
// Forty four-digit numbers with their separators would need 240 characters, so that list must
// break, with one number to a line, indented by two spaces.
TEST(CanonicalWriter, WritesShortNumbersAndBreaksOnlyWhatDoesNotFit) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"[13.0, 0.15, -4.739, -0.0]", "[13, 0.15, -4.739, 0]"},
        {R"({"a": [1, 2], "b": {}})", R"({"a": [1, 2], "b": {}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::canonicalJson(Json::parse(c.in)), c.out) << c.in;
    }
    Json wide = Json::array();
    for (int i = 0; i < 40; ++i) {
        wide.push_back(1000 + i);
    }
    const std::string text = editor::canonicalJson(wide);
    EXPECT_NE(text.find("[\n  1000,\n"), std::string::npos);
}

TEST(EditorUndo, UndoesAndRedoesAHundredAndFiftyStepsInOrder) {
    EditorModel model = freshModel();
    // states[i] is the text after i changes: entry 0 is the untouched level, entry 1 has the cone,
    // and 149 moves bring the list to 151 texts for 150 steps.
    std::vector<std::string> states = {model.document().savedText()};
    model.place("cone", 0, 5);
    states.push_back(model.document().savedText());
    for (int i = 0; i < 149; ++i) {
        model.moveSelection(0.5, 0);
        states.push_back(model.document().savedText());
    }
    ASSERT_EQ(model.undoDepth(), 150u);
    // The test of i comes before the decrement, so the body runs from 149 down to 0: 150 undos,
    // each compared with the text before the step it takes back. The undo after the loop must then
    // be refused.
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(model.undo());
        ASSERT_EQ(model.document().savedText(), states[i]) << "after undoing to step " << i;
    }
    EXPECT_FALSE(model.undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(model.redo());
        ASSERT_EQ(model.document().savedText(), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(model.redo());
}

TEST(EditorUndo, KeepsTheNewestStepsAndAChangeAfterUndoDropsTheRedos) {
    EditorModel model = freshModel();
    model.place("cone", 0, 5);
    // With the placing this makes 51 steps more than are kept, so the oldest 51 fall out and the
    // depth stands at the limit.
    for (std::size_t i = 0; i < editor::kUndoSteps + 50; ++i) {
        model.moveSelection(0.5, 0);
    }
    EXPECT_EQ(model.undoDepth(), editor::kUndoSteps);
    model.undo();
    model.undo();
    EXPECT_EQ(model.redoDepth(), 2u);
    // A new change after two undos starts a different history, so both steps waiting to be redone
    // are dropped.
    model.rotateSelection(15);
    EXPECT_EQ(model.redoDepth(), 0u);
}

// Snapping goes to the nearest step: 2.3 becomes 2.5, 7.76 becomes 8, and a turn of 20 becomes 15.
// Without it positions are still rounded to two decimals and headings to one, so 7.764 becomes
// 7.76 and 7.25 becomes 7.3. The last case has the setting on but held off, and must give the same
// as off.
TEST(EditorSnapping, OnItLandsOnHalfMetresAndFifteenDegreesOffItKeepsCentimetres) {
    struct Case {
        bool snap;
        double x, z, turn;
        double wantX, wantZ, wantHeading;
        bool heldOff = false;  // the key that stops snapping for the moment (Alt)
    } cases[] = {
        {true, 2.3, 7.76, 20, 2.5, 8, 15},           {true, -1.2, 0.2, 50, -1, 0, 45},
        {false, 2.3, 7.764, 20, 2.3, 7.76, 20},      {false, -1.234, 0.2, 7.25, -1.23, 0.2, 7.3},
        {true, 2.3, 7.764, 20, 2.3, 7.76, 20, true},
    };
    for (const Case& c : cases) {
        EditorModel model = freshModel();
        model.setSnapping(c.snap);
        model.setSnapHeldOff(c.heldOff);
        EXPECT_EQ(model.snapSetting(), c.snap) << "holding the key leaves the setting";
        // Placing also selects the new piece, which is why the turn below needs no select call.
        const int index = model.place("cone", c.x, c.z);
        model.rotateSelection(c.turn);
        const auto v = model.view(static_cast<std::size_t>(index));
        EXPECT_DOUBLE_EQ(v.position.x, c.wantX) << c.x << " snap " << c.snap;
        EXPECT_DOUBLE_EQ(v.position.z, c.wantZ) << c.z << " snap " << c.snap;
        EXPECT_DOUBLE_EQ(v.heading, c.wantHeading) << c.turn << " snap " << c.snap;
    }
}

TEST(EditorSelection, DuplicatesAreCopiesOfWhatWasSelectedWhereverTheBayStands) {
    // A hand-written file may list pieces after the bay; each copy goes in before the bay.
    EditorModel model = freshModel();
    const int a = model.place("cone", -2, 8);
    const int b = model.place("cone", 3, 12);
    Json entry = model.document().entry();
    Json& list = entry["layout"]["children"];
    // The cone is copied before the erase, which would leave a reference into the list dangling.
    // Index a stays right, because the entry removed lies after it.
    Json moved = list[static_cast<std::size_t>(b)];
    list.erase(list.begin() + b);
    list.push_back(std::move(moved));  // the second cone now after the bay
    std::string error;
    auto written = LevelDocument::fromJson(entry, error);
    ASSERT_TRUE(written) << error;
    model.open(std::move(*written));
    const std::size_t last = model.pieceCount() - 1;
    ASSERT_FALSE(model.isBay(last));
    model.selectNone();
    model.select(static_cast<std::size_t>(a), false);
    // This piece lies after the bay, so a copy put in before the bay moves it along by one. An
    // index used unadjusted after the first insertion would copy the wrong piece; the four
    // positions expected below show that it does not.
    model.select(last, true);
    model.duplicateSelection();
    std::vector<std::pair<double, double>> cones;
    for (std::size_t i = 0; i < model.pieceCount(); ++i) {
        const auto v = model.view(i);
        if (v.kind == "cone") {
            cones.emplace_back(v.position.x, v.position.z);
        }
    }
    // Sorted because only the positions matter here, not the order in the list. Each copy stands 1
    // m further along both axes: (-2, 8) gives (-1, 9) and (3, 12) gives (4, 13).
    std::sort(cones.begin(), cones.end());
    EXPECT_EQ(cones, (std::vector<std::pair<double, double>>{{-2, 8}, {-1, 9}, {3, 12}, {4, 13}}));
}

TEST(EditorSelection, ABoxAndShiftClicksMoveSeveralPiecesTogetherAndLeaveTheRest) {
    EditorModel model = freshModel();
    const int a = model.place("cone", -2, 8);
    const int b = model.place("cone", 2, 8);
    const int c = model.place("barrier", 0, 14);
    // The box spans x -3 to 3 and z 7 to 9: both cones at z 8 are inside and the barrier at z 14
    // is not. Passing false replaces the selection, so the barrier just placed drops out of it.
    model.selectBox({-3, 7}, {3, 9}, false);
    ASSERT_EQ(model.selection().size(), 2u);
    model.moveSelection(1, 1);
    EXPECT_DOUBLE_EQ(model.view(static_cast<std::size_t>(a)).position.x, -1);
    EXPECT_DOUBLE_EQ(model.view(static_cast<std::size_t>(b)).position.z, 9);
    EXPECT_DOUBLE_EQ(model.view(static_cast<std::size_t>(c)).position.z, 14);
    // Shift adds and removes one piece at a time; the bay is never selected.
    model.select(static_cast<std::size_t>(c), true);
    // The first cone was already selected, so this click takes it out again, while the barrier
    // before it was added. The second cone and the barrier remain.
    model.select(static_cast<std::size_t>(a), true);
    model.select(model.document().endPointIndex(), true);
    EXPECT_EQ(model.selection(),
              (std::set<std::size_t>{static_cast<std::size_t>(b), static_cast<std::size_t>(c)}));
    // A piece is found where it stands, turned: the barrier is 4 m wide along x.
    EXPECT_EQ(model.pieceAt({1.8, 14}), c);
    model.selectNone();
    // Only the barrier is selected, so the turn swaps its long side alone. Before, it reached from
    // x -2 to 2 and covered 1.8; turned, it reaches from z 12 to 16, so x 1.8 misses it and z 15.8
    // hits it.
    model.select(static_cast<std::size_t>(c), false);
    model.rotateSelection(90);
    EXPECT_EQ(model.pieceAt({1.8, 14}), 0);  // the road under it
    EXPECT_EQ(model.pieceAt({0, 15.8}), c);
}

TEST(EditorStart, AStartAwayFromTheOriginIsSavedByMovingTheLevelOntoIt) {
    EditorModel model = freshModel();
    // Heading 90 faces +x, so the bay 10 m further along x lies straight ahead. Seen from the
    // start that is x 0, z 10, and its heading becomes 90 - 90 = 0.
    model.setStart({10, 5, 90});
    model.setBay({20, 5, 90});  // 10 m ahead of the start, facing the same way
    const Json saved = model.document().savedEntry();
    // The index from the unsaved document also fits the saved entry, since saving moves the pieces
    // without reordering them.
    const Json& end = saved["layout"]["children"][model.document().endPointIndex()];
    EXPECT_EQ(end["position"], Json::parse("[0, 0, 10]"));
    EXPECT_EQ(end["rotation"], Json::parse("[0, 0, 0]"));
    EXPECT_EQ(saved["waypoints"].back(), Json::parse("[0, 10]"));
    // After this the document being edited uses the saved coordinates too, with its start at the
    // origin. Saving once more must give the same entry; a start left at (10, 5) would shift the
    // level a second time.
    model.settleAfterSave();
    EXPECT_EQ(model.document().start(), editor::GroundPose{});
    EXPECT_EQ(model.document().savedEntry(), saved);
}

// A traffic car's loop is points on the ground: it is placed about the car, and moves, turns
// and is saved onto the start with it.
TEST(EditorGroundPoints, ATrafficCarsLoopMovesTurnsAndIsSavedWithTheCar) {
    EditorModel model = freshModel();
    const int car = model.place("traffic", 10, 5);
    // A negative index would turn into a huge number in the casts below, so the test stops here.
    ASSERT_GE(car, 0);
    // Reads the document anew at each use, so the same lambda shows the loop after every change.
    auto loop = [&] {
        return model.document()
            .children()[static_cast<std::size_t>(car)]["override"][""]["LoopingCar"]["path"];
    };
    // Seen from the car at (10, 5) the corners are (0, 0), (16, 0), (16, 6) and (0, 6). The move
    // adds 2 to each x.
    EXPECT_EQ(loop(), Json::parse("[[10, 5], [26, 5], [26, 11], [10, 11]]"));
    model.moveSelection(2, 0);
    EXPECT_EQ(loop(), Json::parse("[[12, 5], [28, 5], [28, 11], [12, 11]]"));
    model.rotateSelection(90);  // facing +x: what lay 16 m to its +x now lies 16 m to -z
    EXPECT_EQ(loop()[1], Json::parse("[12, -11]"));
    // The start has heading 0, so saving only takes 2 off each x: the corner at (12, -11) is
    // written as (10, -11).
    model.setStart({2, 0, 0});
    const Json saved = model.document().savedEntry();
    EXPECT_EQ(saved["layout"]["children"][static_cast<std::size_t>(car)]["override"][""]
                   ["LoopingCar"]["path"][1],
              Json::parse("[10, -11]"));
}

TEST(EditorRoute, PointsGoBeforeTheBayCentreWhichFollowsTheBay) {
    EditorModel model = freshModel();
    // The last waypoint is the bay's centre and is kept by the model. Added points go in before
    // it, so the route still ends in the bay, and moving the bay to z 32 takes that point along.
    model.setBay({4, 30, 0});
    model.addWaypoint(0, 10);
    model.addWaypoint(4, 20, "R");
    EXPECT_EQ(model.document().entry()["waypoints"],
              Json::parse(R"([[0, 10], [4, 20, "R"], [4, 30]])"));
    // The index counts from 0 along the whole route, so 1 is the point marked "R", whose next mark
    // is "D". Index 2 is the bay's own point, which the later call must leave without a mark.
    model.cycleWaypointMark(1);
    model.setBay({4, 32, 0});
    EXPECT_EQ(model.document().entry()["waypoints"],
              Json::parse(R"([[0, 10], [4, 20, "D"], [4, 32]])"));
    model.cycleWaypointMark(2);  // the bay centre's point stays plain
    EXPECT_EQ(model.document().entry()["waypoints"].back(), Json::parse("[4, 32]"));
}

TEST(EditorVerifiedMark, AnyChangeClearsTheMarkAndAChangedFileReadsAsUnverified) {
    EditorModel model = freshModel();
    model.markVerified(Json{{"seconds", 5.7}});
    EXPECT_TRUE(model.document().isVerified());
    model.place("cone", 3, 3);
    EXPECT_FALSE(model.document().isVerified());
    EXPECT_FALSE(model.document().entry().contains("verified"));
    // Takes the cone back and marks the level again, so that the second half starts from a
    // verified one.
    model.undo();
    model.markVerified(Json{{"seconds", 5.7}});
    Json edited = model.document().savedEntry();
    // The mark is still in the entry; only the reward differs. Being verified must therefore rest
    // on the mark matching the level's values, not merely on its being there.
    edited["info"]["levelCashReward"] = 999;
    std::string error;
    EXPECT_FALSE(LevelDocument::fromJson(edited, error)->isVerified());
}

TEST(EditorDocument, RefusesWhatIsNotALevel) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[1]", "not a level entry"},
        {R"({"layout": {"children": []}})", "no \"info\""},
        {R"({"info": {}, "layout": {"children": []}})", "exactly one \"EndPoint\""},
        {R"({"info": {}, "waypoints": [[1]], "layout": {"children": [{"name": "EndPoint"}]}})",
         "waypoint"},
    };
    // The result must be empty and the error must say why. Only a fragment is looked for, so the
    // wording around it may change.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelDocument::fromText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
