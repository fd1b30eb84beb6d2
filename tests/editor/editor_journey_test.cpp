// The level editor through the automation driver on the real game: build a level, check
// it with the autopilot, save it, open it again and compare the file with the catalogue
// entry it must be; a level the autopilot cannot win says why; a test drive comes back to
// the editor as it was left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "KerbsideProcess.h"
#include "editor/CanonicalJson.h"
#include "editor/LevelDocument.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each test drives a game process of its own by JSON requests, one line out and one line back. The
// helpers stack up: call and field build requests for the LevelEditor target and pass them to ask,
// which sends, reads and checks. The data directory lies inside dir_, so what the game saves can
// be read straight from disk and no test sees another's levels.
class EditorJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time apart. An
        // id can come round again, so anything left under the same name is cleared before the
        // directory is made.
        dir_ = fs::temp_directory_path() /
               ("kerbside-editor-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        game_ = std::make_unique<reliability::KerbsideProcess>(
            std::vector<std::string>{"--headless", "--automation", "--data-dir",
                                     (dir_ / "data").string(), "--content-dir",
                                     KERBSIDE_CONTENT_DIR},
            dir_ / "stderr.txt");
        // The same opening is repeated by hand wherever a test starts a second game: ask for the
        // scene, then run two frames before the first LevelEditor call.
        ask({{"op", "start"}, {"scene", "Editor"}});
        ask({{"op", "frames"}, {"count", 2}});
    }
    void TearDown() override {
        // The game goes first, because its data directory and its stderr file are both inside the
        // directory removed next.
        game_->finish();
        fs::remove_all(dir_);
    }

    // Requests and answers must alternate strictly: an answer left unread would be taken for the
    // answer to the next request. A missing line becomes {"ok": false}, so the caller still gets
    // an object and the test is marked failed. The expectations do not stop the test, so later
    // lines run even after a refusal.
    json ask(const json& request) {
        EXPECT_TRUE(game_->send(request.dump()));
        const auto line = game_->readLine();
        EXPECT_TRUE(line) << request.dump();
        json answer = line ? json::parse(*line) : json{{"ok", false}};
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    // Without an argument the request has no "arg" key at all, rather than a null one. Other
    // values keep their JSON type: SetReward gets the number 150, SetStart the string "2 -1 0".
    void call(const std::string& op, const json& arg = nullptr) {
        json r = {{"op", "call"}, {"target", "LevelEditor." + op}};
        if (!arg.is_null()) {
            r["arg"] = arg;
        }
        ask(r);
    }
    // If the answer has no "value", this yields null: a comparison with it then fails, while
    // turning it into a string or a bool throws and ends the test.
    json field(const std::string& name) {
        return ask({{"op", "field"}, {"target", "LevelEditor." + name}})["value"];
    }
    /// The check runs in real time beside the game: frames until it reports.
    std::string waitForCheck() {
        call("Verify");
        // The limit is wall-clock time, since the number of frames the check lasts is not fixed.
        // The first state other than "running" is returned as it is, and "timed out" makes a check
        // that never ends show up as an ordinary mismatch in the caller's comparison.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            ask({{"op", "frames"}, {"count", 1}});
            const std::string state = field("checkState");
            if (state != "running") {
                return state;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "timed out";
    }

    fs::path dir_;
    std::unique_ptr<reliability::KerbsideProcess> game_;
};

// Binary mode matters because callers compare files byte for byte, line ends included. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(EditorJourney, ALevelBuiltCheckedSavedAndReopenedIsExactlyTheExpectedEntry) {
    call("New");
    call("SetTitle", "Two Cones");
    call("SetObjective", "Drive between the two cones into the bay.");
    call("SetReward", 150);
    call("SetParTime", 20);
    // Start and bay share x 2 and heading 0, with the bay 18 m ahead (from z -1 to z 17). The
    // cones at x 0 and x 4 leave a gap centred on that line.
    call("SetStart", "2 -1 0");
    call("SetBay", "2 17 0");
    call("Place", "cone 0 9");
    call("Place", "cone 4 9");
    call("SelectTool", "route");
    call("AddWaypoint", "2 7");
    // The two cones come on top of the road and the bay, which a new level already has: Lot1 and
    // EndPoint in the entry below.
    EXPECT_EQ(field("pieceCount"), 4);
    EXPECT_EQ(waitForCheck(), "won") << field("checkReport");
    EXPECT_TRUE(field("verified").get<bool>());
    call("Save");
    const fs::path file = dir_ / "data" / "levels" / "two-cones.json";
    ASSERT_TRUE(fs::exists(file)) << field("status");
    const std::string text = readFile(file);

    // Moved onto the start (2, -1): every x less 2, every z plus 1.
    const json expected = json::parse(R"({
      "info": {"levelNo": "01", "levelTitle": "Two Cones",
               "levelObjective": "Drive between the two cones into the bay.",
               "levelCashReward": 150, "parTime": 20},
      "waypoints": [[0, 8], [0, 18]],
      "parkGear": "D",
      "layout": {"name": "Layout", "children": [
        {"name": "Lot1", "position": [-2, 0, 11], "components": [{"type": "Renderer", "fields":
          {"shape": "rectangle", "material": "DriveRoad", "layer": 0, "size": [20, 0, 36]}}]},
        {"prefab": "DriveCone", "name": "Cone1", "position": [-2, 0, 10]},
        {"prefab": "DriveCone", "name": "Cone2", "position": [2, 0, 10]},
        {"name": "EndPoint", "position": [0, 0, 18]}]}
    })");
    json saved = json::parse(text);
    ASSERT_TRUE(saved.contains("verified"));
    // The mark carries the time of a real run, so it is only required to be above zero, then taken
    // out so that the rest can be compared exactly. A mark without "seconds" counts as 0 and
    // fails.
    EXPECT_GT(saved["verified"].value("seconds", 0.0), 0.0);
    saved.erase("verified");
    // This compares values, not text: the order of keys and 20 against 20.0 make no difference,
    // but the order of the children does. The written form is checked separately on the raw text.
    EXPECT_EQ(saved, expected);
    // In the canonical form, and the mark vouches for it.
    EXPECT_EQ(text, editor::canonicalJson(editor::Json::parse(text)) + "\n");
    std::string error;
    EXPECT_TRUE(editor::LevelDocument::fromText(text, error)->isVerified());

    // Starting a new level first means the text read back after Open has to come from the file,
    // not from the level still being edited.
    call("New");
    call("Open", "two-cones.json");
    EXPECT_EQ(field("levelText").get<std::string>(), text);
    // The level was moved onto its start when saved, so the start now reads as the origin. A
    // second save therefore has nothing to shift and must give the same bytes, the verified mark
    // among them.
    EXPECT_EQ(field("start").get<std::string>(), "0 0 0");
    call("Save");
    EXPECT_EQ(readFile(file), text);
}

TEST_F(EditorJourney, ALevelTheAutopilotCannotWinSaysWhereTheCarStoodAndWhy) {
    call("New");
    call("Place", "wall 0 10");  // straight across the route to the bay
    EXPECT_EQ(waitForCheck(), "failed");
    // Only the fixed parts of the message are looked for; the coordinates after "x " depend on
    // where the drive ended.
    const std::string report = field("checkReport");
    EXPECT_NE(report.find("Not won: "), std::string::npos) << report;
    EXPECT_NE(report.find("the car is at x "), std::string::npos) << report;
    EXPECT_FALSE(field("verified").get<bool>());
}

TEST_F(EditorJourney, ATestDriveSavesNothingAndComesBackToTheEditorAsItWasLeft) {
    call("New");
    call("Place", "cone 3 8");
    call("Place", "barrier -4 12 90");
    const json before = field("levelText");
    // Set to a known value beforehand, so that reading 0 at the end shows the drive left the
    // player's progress alone.
    ask({{"op", "prefs.set"}, {"key", "LevelCompletedByPlayer"}, {"int", 0}});
    call("TestDrive");
    ask({{"op", "until"}, {"scene", "EditorDrive"}, {"max_seconds", 5}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_TRUE(ask({{"op", "field"}, {"target", "EditorTestDrive.marked"}})["value"].get<bool>());
    // The way back runs through a started and then paused game, so the return is tried from the
    // middle of a drive and not from an untouched scene.
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    ask({{"op", "press"}, {"target", "GameManager.PauseGame"}});
    ask({{"op", "press"}, {"target", "EditorTestDrive.BackToEditor"}});
    ask({{"op", "until"}, {"scene", "Editor"}, {"max_seconds", 5}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(field("levelText"), before);
    // The undo history has to survive the change of scene as well; equal level text alone would
    // not show that.
    EXPECT_EQ(field("undoDepth").get<int>(), 3);
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "LevelCompletedByPlayer"}})["int"], 0);
}

// The title and the goal are typed into their fields: the keys typed are text, not the
// editor's shortcuts (G would turn snapping off), Return keeps what was typed, Escape does not.
TEST_F(EditorJourney, NextAndPreviousStepThroughTheBuiltInLevelsFromTheOneOpen) {
    // The expected titles are read from the catalogue itself, so renaming a level does not break
    // the test. Indexes count from 0, as in "builtin:4".
    const json entries =
        json::parse(readFile(fs::path(KERBSIDE_CONTENT_DIR) / "catalogues/levels.json"))["entries"];
    const auto title = [&] {
        return json::parse(field("levelText").get<std::string>())["info"]["levelTitle"];
    };
    call("Open", "builtin:4");
    EXPECT_EQ(title(), entries[4]["info"]["levelTitle"]);
    // The steps run 4, 5, 6 and back to 5, so each one must count from the level now open and not
    // from the one first opened.
    call("OpenNeighbour", 1);
    EXPECT_EQ(title(), entries[5]["info"]["levelTitle"]);
    call("OpenNeighbour", 1);
    EXPECT_EQ(title(), entries[6]["info"]["levelTitle"]);
    call("OpenNeighbour", -1);
    EXPECT_EQ(title(), entries[5]["info"]["levelTitle"]);
    call("Open", "builtin:0");
    call("OpenNeighbour", -1);
    EXPECT_EQ(title(), entries.back()["info"]["levelTitle"]) << "the first steps back to the last";
}

TEST_F(EditorJourney, TheTitleAndTheGoalAreTypedIntoTheirFields) {
    call("New");
    // Taken before any typing, so the test holds whichever way snapping is set by default.
    const bool snapping = field("snap").get<bool>();
    ask({{"op", "press"}, {"path", "/Canvas/TopBar/Title"}});
    // The title must end up as exactly the text typed below, so these presses have to empty the
    // field of the title New gave it. A longer default title would need more of them.
    for (int i = 0; i < 8; ++i) {
        ask({{"op", "key"}, {"key", "Backspace"}});
    }
    ask({{"op", "type"}, {"text", "Gate Run"}});
    // A key request is a key press and adds no letter: the title is still "Gate Run" afterwards.
    // Text arrives through "type" requests.
    ask({{"op", "key"}, {"key", "G"}});
    EXPECT_EQ(field("snap").get<bool>(), snapping) << "G went to the field, not to snapping";
    ask({{"op", "key"}, {"key", "Return"}});
    ask({{"op", "frames"}, {"count", 1}});
    const json info = json::parse(field("levelText").get<std::string>())["info"];
    EXPECT_EQ(info["levelTitle"], "Gate Run");

    ask({{"op", "press"}, {"path", "/Canvas/Inspector/Objective"}});
    ask({{"op", "type"}, {"text", " Mind the gate."}});
    ask({{"op", "key"}, {"key", "Escape"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(json::parse(field("levelText").get<std::string>())["info"]["levelObjective"],
              info["levelObjective"])
        << "Escape keeps the goal as it was";
    // Sent without ask, which would fail the test on a refusal, and here a refusal is what is
    // wanted. An answer lacking "ok" is read as true and so fails too.
    EXPECT_FALSE(game_->send(R"({"op":"type","text":"x"})") &&
                 json::parse(*game_->readLine()).value("ok", true))
        << "nothing is being edited now";
}

// A level being edited survives the game ending without a save, even killed outright: the
// next visit of the editor opens it again; once saved, the draft is gone.
TEST_F(EditorJourney, AnUnsavedLevelComesBackAfterTheGameIsKilled) {
    call("New");
    call("SetTitle", "Half Done");
    call("Place", "cone 3 8");
    call("Place", "barrier -4 12 90");
    const json before = field("levelText");
    // The draft is written a moment after the last change.
    const fs::path draft = dir_ / "data" / "editor-draft.json";
    // Frames are run while waiting so that the game goes on working, and the ten seconds keep a
    // draft that never appears from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(draft) && std::chrono::steady_clock::now() < until) {
        ask({{"op", "frames"}, {"count", 1}});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(draft));
    // Killed only once the draft is on disk, and not ended through finish, so nothing written
    // during an orderly exit can help the level back.
    game_->kill();

    // The second game gets the same data directory, where the draft lies, but its own stderr file,
    // so the first game's output is kept. No Open is sent: the level has to come back by itself.
    game_ = std::make_unique<reliability::KerbsideProcess>(
        std::vector<std::string>{"--headless", "--automation", "--data-dir",
                                 (dir_ / "data").string(), "--content-dir", KERBSIDE_CONTENT_DIR},
        dir_ / "stderr2.txt");
    ask({{"op", "start"}, {"scene", "Editor"}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(field("levelText"), before);
    call("Save");
    EXPECT_TRUE(fs::exists(dir_ / "data" / "levels" / "half-done.json"));
    EXPECT_FALSE(fs::exists(draft)) << "the saved file holds the level now";
}

// Two new levels with one title are kept in two files: a name made from the title never
// replaces another level's file, while saving an opened level again writes its own file.
TEST_F(EditorJourney, SavingANewLevelNeverReplacesAnotherLevelsFile) {
    // The cones stand on opposite sides, so the two files must differ; equal contents would mean
    // one level had been written over the other. New at the top of each round gives the second
    // level no file of its own yet.
    for (const char* cone : {"cone 3 8", "cone -3 8"}) {
        call("New");
        call("SetTitle", "Twins");
        call("Place", cone);
        call("Save");
    }
    const fs::path levels = dir_ / "data" / "levels";
    ASSERT_TRUE(fs::exists(levels / "twins.json"));
    ASSERT_TRUE(fs::exists(levels / "twins-2.json"));
    EXPECT_NE(readFile(levels / "twins.json"), readFile(levels / "twins-2.json"));
    call("Open", "twins.json");
    call("Place", "cone 0 12");
    call("Save");
    // Opening twins.json ties the level to that file. Had the save made a name from the title
    // again, twins-3.json would have appeared.
    EXPECT_FALSE(fs::exists(levels / "twins-3.json"));
    EXPECT_NE(readFile(levels / "twins.json").find("Cone"), std::string::npos);
}

}  // namespace

namespace {

TEST(ResaveLevels, RewritesTheCatalogueInTheCanonicalFormKeepingEveryValueAndIsStable) {
    const fs::path dir =
        fs::temp_directory_path() / ("kerbside-resave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path copy = dir / "levels.json";
    // The command rewrites the file it is given, so it works on a copy and the shipped catalogue
    // stays untouched.
    fs::copy_file(fs::path(KERBSIDE_CONTENT_DIR) / "catalogues" / "levels.json", copy,
                  fs::copy_options::overwrite_existing);
    const std::string command =
        (reliability::kerbsideBinary().string() + " --resave-levels " + copy.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string once = readFile(copy);
    // A second run over its own output must change nothing, which is why the text after the first
    // run is kept for comparison.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(copy), once);
    EXPECT_EQ(json::parse(once),
              json::parse(readFile(fs::path(KERBSIDE_CONTENT_DIR) / "catalogues" / "levels.json")));
    fs::remove_all(dir);
}

}  // namespace
