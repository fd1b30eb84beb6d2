// Saved values the game never writes itself, as an edited, old or damaged save could hold
// them: indices past the end or negative, extreme cash, NaN and infinite tuning, volumes
// out of range, keys of the wrong type. The real game on its real content must play every
// scene with them without crashing. They are written with the store itself, because the
// automation protocol rightly refuses some of them (a NaN float, for one).
//
// Needs the real scenes: skipped, saying so, while content/scenes/Speedway.json is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "KerbsideProcess.h"
#include "platform/core/Log.h"
#include "platform/core/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using reliability::ScratchDir;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Entry {
    const char* key;
    std::variant<std::int32_t, float> value;
};

// One test case: entries are written together into one store. The name becomes part of the test's
// name, so it must be unique and hold only characters GoogleTest accepts there.
struct SavedState {
    const char* name;
    std::vector<Entry> entries;
};

// The same key appears with different types on purpose: GameCash is an integer in the cash states
// and 1.5f in KeysOfTheWrongType. Check the suffix when adding an entry, since no compiler error
// points out a wrong one.
std::vector<SavedState> savedStates() {
    return {
        {"IndicesPastTheEnd",
         {{"LastCarSelectedIndex", 99},
          {"LastLevelSelectedIndex", 99},
          {"LastLevelSetSelectedIndex", 42},
          {"GameController", 7},
          {"LevelCompletedByPlayer", 1000}}},
        {"NegativeIndices",
         {{"LastCarSelectedIndex", -1},
          {"LastLevelSelectedIndex", -5},
          {"LastLevelSetSelectedIndex", -2},
          {"GameController", -1},
          {"LevelCompletedByPlayer", -3}}},
        {"ExtremeIndices",
         {{"LastCarSelectedIndex", kIntMin},
          {"LastLevelSelectedIndex", kIntMax},
          {"LastLevelSetSelectedIndex", kIntMin},
          {"GameController", kIntMax},
          {"LevelCompletedByPlayer", kIntMax}}},
        {"NegativeCashAndOddOwnership",
         {{"GameCash", -500}, {"CarBuyStatus0", -7}, {"CarBuyStatus1", 2}, {"CarBuyStatus99", 1}}},
        {"ExtremeCash", {{"GameCash", kIntMin}, {"CarBuyStatus0", kIntMax}}},
        {"CashAtTheTop", {{"GameCash", kIntMax}}},
        {"NotANumberTuning",
         {{"CarFuelCapacity", kNaN},
          {"CarSpeed", kNaN},
          {"CarBrake", kNaN},
          {"CarMaxSpeed", kNaN}}},
        {"InfiniteTuning",
         {{"CarFuelCapacity", -kInf},
          {"CarSpeed", kInf},
          {"CarBrake", -kInf},
          {"CarMaxSpeed", kInf}}},
        {"ZeroAndHugeTuning",
         {{"CarFuelCapacity", 0.0f},
          {"CarSpeed", -1e30f},
          {"CarBrake", 1e30f},
          {"CarMaxSpeed", 0.0f}}},
        {"RatingsPastTheirRange",
         {{"CarSpeed", 1e20f},
          {"CarBrake", 3.4e38f},
          {"CarMaxSpeed", 1e20f},
          {"CarFuelCapacity", 1e30f}}},
        {"VolumesOutOfRange",
         {{"GlobalVolume", kNaN},
          {"GlobalMusicVolume", 5.0f},
          {"GlobalSoundsVolume", -1.0f},
          {"GlobalUISoundsVolume", kInf}}},
        {"KeysOfTheWrongType",
         {{"GameCash", 1.5f},
          {"LastCarSelectedIndex", kNaN},
          {"GlobalVolume", 3},
          {"CarFuelCapacity", -1}}},
        {"FlagsWithOddValues",
         {{"FirstRun", 12345}, {"FirstAdsRun", -1}, {"ReviewIsGiven", kIntMin}}},
    };
}

// What is played in each scene: its first seconds, and in the driving scene a start and a
// drive, which is where the tuning values and the selected car and level are used.
std::vector<std::string> scriptFor(const std::string& scene) {
    // Each element is one request and must get exactly one answer, as the test compares the two
    // counts. Speedway gives seven requests, any other scene four.
    std::vector<std::string> script = {json{{"op", "start"}, {"scene", scene}}.dump(),
                                       R"({"op":"frames","count":120})"};
    // The order matters: the game is started, put in gear and given throttle and steering before
    // time runs, so that the four seconds are spent with those inputs set.
    if (scene == "Speedway") {
        script.insert(
            script.end(),
            {R"({"op":"press","target":"GameManager.StartGame"})", R"({"op":"gear","gear":"D"})",
             R"({"op":"input","throttle":1,"steer":0.3})", R"({"op":"run","seconds":4})"});
    } else {
        script.push_back(R"({"op":"run","seconds":3})");
    }
    // Asked last, so the game also has to report its state after playing with the odd values, and
    // not merely get through the frames.
    script.push_back(R"({"op":"state"})");
    return script;
}

fs::path realContent() {
    return KERBSIDE_CONTENT_DIR;
}

// GoogleTest finds this by argument-dependent lookup and prints the state's name for the parameter
// instead of the struct's raw bytes.
void PrintTo(const SavedState& s, std::ostream* os) {
    *os << s.name;
}

class OutOfRangeSavedValues : public ::testing::TestWithParam<SavedState> {};

TEST_P(OutOfRangeSavedValues, EveryScenePlaysWithoutACrash) {
    // Checked before anything is written. Past this point Speedway is known to exist, so the scene
    // loop below can't end up skipping all of its scenes.
    if (!fs::exists(realContent() / "scenes" / "Speedway.json")) {
        GTEST_SKIP()
            << "needs the real driving scene, content/scenes/Speedway.json, which is not there yet";
    }
    ScratchDir scratch("saved-values");
    const fs::path dataDir = scratch.path() / "data";
    {
        // The enclosing block closes the store before the game opens the same folder. The sink is
        // declared first and so destroyed last, which keeps the log quiet while the store closes
        // as well.
        platform::log::ScopedSink quiet([](platform::log::Level, std::string_view) {});
        platform::SqlitePrefs prefs(dataDir);
        // The values reach the game only through the folder, so a store that does not report
        // itself persistent would leave the runs below with nothing to test.
        ASSERT_TRUE(prefs.isPersistent());
        for (const Entry& e : GetParam().entries) {
            // The alternative held by the entry picks the setter, which is how a key ends up
            // stored with a type the other states don't give it.
            if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
                prefs.setInt(e.key, *i);
            } else {
                prefs.setFloat(e.key, std::get<float>(e.value));
            }
        }
    }

    // Each scene runs in its own process but on the same data folder, which is filled only once.
    // Boot meets the entries as written, and a later scene also meets whatever the earlier runs
    // saved over them.
    for (const char* scene : {"Boot", "Menu", "Cars", "Speedway"}) {
        if (!fs::exists(realContent() / "scenes" / (std::string(scene) + ".json"))) {
            continue;
        }
        std::string input;
        const std::vector<std::string> script = scriptFor(scene);
        for (const std::string& line : script) {
            input += line + "\n";
        }
        const auto r =
            reliability::runKerbside({"--headless", "--automation", "--data-dir", dataDir.string(),
                                      "--content-dir", realContent().string()},
                                     input, scratch.path());
        // Checked first and fatal: after a death by signal the exit code means nothing and the
        // output may stop partway, so the checks below would only hide the cause.
        ASSERT_FALSE(r.status.signalled) << scene << ": " << r.status.describe() << "\n" << r.err;
        EXPECT_EQ(r.status.code, 0) << scene << "\n" << r.err;

        std::vector<json> answers;
        std::size_t start = 0;
        while (start < r.out.size()) {
            const std::size_t end = r.out.find('\n', start);
            // Parsing with exceptions turned off makes a line that is not JSON a discarded value,
            // which still counts as an answer. For a last line with no newline, end is npos and
            // substr stops at the end of the text: in "{}\n{}" the second piece starts at 3, and
            // start then becomes 5, ending the loop.
            answers.push_back(json::parse(r.out.substr(start, end - start), nullptr, false));
            start = end == std::string::npos ? r.out.size() : end + 1;
        }
        // Must come before the loop, which indexes answers by the script's length. It also catches
        // a game that exits with code 0 but stopped answering early.
        ASSERT_EQ(answers.size(), script.size()) << scene << ": one answer per request\n" << r.out;
        for (std::size_t i = 0; i < script.size(); ++i) {
            // An answer without an "ok" field counts as a refusal, so every request of the script
            // has to be accepted explicitly.
            EXPECT_EQ(answers[i].value("ok", false), true)
                << scene << ": " << script[i] << "\n  answered " << answers[i].dump() << "\n"
                << r.err;
        }
    }
}

// Makes one test per saved state, each with its own store, so a failure names the state that
// caused it and the others still run.
INSTANTIATE_TEST_SUITE_P(States, OutOfRangeSavedValues, ::testing::ValuesIn(savedStates()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
