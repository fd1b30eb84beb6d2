// The kerbside binary's automation mode over real pipes: framing, exit codes, a data
// directory shared by two processes, and inputs that must not crash it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the kerbside executable through a shell, with requests read from a file, and checks the
// answers and exit code it leaves. A test writes its requests as text, hands them with the
// arguments to runKerbside, and parses the returned lines as JSON by position, so an answer's
// index is counted over the requests that get one. A run is a new process that has ended before
// the helper returns, whether by a quit request or by the end of its input. State passes between
// two runs only through a data directory given to both.
struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the binary with `input` on standard input; collects standard output's lines.
RunResult runKerbside(const std::vector<std::string>& args, const std::string& input) {
    // The process id keeps test programs running side by side apart. Runs inside one program share
    // this directory, so they have to follow one another, which the blocking std::system call
    // ensures.
    const fs::path dir =
        fs::temp_directory_path() / ("kerbside-proc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "in.txt";
    const fs::path out = dir / "out.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = std::string(KERBSIDE_BIN_DIR) + "/kerbside";
    for (const auto& a : args) {
        // Single quotes stop the shell from splitting or expanding an argument, so an argument
        // must not hold a single quote itself.
        command += " '" + a + "'";
    }
    command += " < '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    RunResult r;
    // std::system returns a wait status, not an exit code. A shell reports a child killed by
    // signal 11 as 139, and the second branch gives the same number when the signal ended the
    // shell's own process.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream result(out);
    for (std::string line; std::getline(result, line);) {
        r.lines.push_back(line);
    }
    fs::remove_all(dir);
    return r;
}

std::vector<std::string> baseArgs() {
    return {"--headless", "--automation", "--content-dir",
            std::string(KERBSIDE_TEST_DATA_DIR) + "/tiny-content"};
}

TEST(AutomationProcess, AnswersEveryLineOnceAndExitsZero) {
    const std::string input =
        "{\"op\":\"state\"}\n"
        "garbage\n"
        "\n"
        "{\"op\":\"start\"}\n"
        "{\"op\":\"get\",\"path\":\"/Canvas/Panel\",\"prop\":\"active\"}\n"
        "{\"op\":\"press\",\"target\":\"GameObject.SetActive\"}\n"
        "{\"op\":\"frames\",\"count\":3}\n"
        "{\"op\":\"get\",\"path\":\"/Canvas/Panel\",\"prop\":\"active\"}\n"
        "{\"op\":\"quit\"}\n"
        "{\"op\":\"state\"}\n";
    const RunResult r = runKerbside(baseArgs(), input);
    EXPECT_EQ(r.exitCode, 0);
    // An ASSERT, because the checks below index up to answers[7] and must not run on a shorter
    // list.
    ASSERT_EQ(r.lines.size(), 8u)
        << "one answer per request, none for the blank line or after quit";
    std::vector<json> answers;
    for (const auto& l : r.lines) {
        answers.push_back(json::parse(l));
    }
    // Ten lines went in. The blank one gets no answer, so start is answers[2] although it is the
    // fourth line, and the state request after quit is not reached.
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_EQ(answers[2]["scene"], "Tiny");
    // The same read gives false here and true at answers[6], so the press in between, which named
    // just the binding, is what showed the panel.
    EXPECT_EQ(answers[3]["value"], false);
    EXPECT_EQ(answers[4]["path"], "/Canvas/ShowPanel");
    EXPECT_EQ(answers[5]["frame"], 3);
    EXPECT_EQ(answers[6]["value"], true);
    EXPECT_TRUE(answers[7]["ok"]);
}

TEST(AutomationProcess, ControlsUnderABlockingPanelCannotBePressed) {
    const std::string input =
        "{\"op\":\"start\"}\n"
        "{\"op\":\"press\",\"target\":\"GameObject.SetActive\",\"arg\":false}\n"
        "{\"op\":\"press\",\"path\":\"/Canvas/Covered\"}\n"
        "{\"op\":\"setfield\",\"target\":\"UiRect.blocksInput\",\"path\":\"/Canvas/"
        "Popup\",\"value\":false}\n"
        "{\"op\":\"press\",\"path\":\"/Canvas/Covered\"}\n";
    const RunResult r = runKerbside(baseArgs(), input);
    ASSERT_EQ(r.lines.size(), 5u);
    const json byBinding = json::parse(r.lines[1]);
    // A press by binding has no one control to blame, so its error speaks of finding none
    // uncovered; the press by path below names the panel in the way.
    EXPECT_FALSE(byBinding["ok"]);
    EXPECT_NE(byBinding["error"].get<std::string>().find("uncovered"), std::string::npos)
        << byBinding;
    const json byPath = json::parse(r.lines[2]);
    EXPECT_FALSE(byPath["ok"]);
    EXPECT_NE(byPath["error"].get<std::string>().find("/Canvas/Popup"), std::string::npos)
        << byPath;
    EXPECT_TRUE(json::parse(r.lines[3])["ok"]);
    EXPECT_TRUE(json::parse(r.lines[4])["ok"]) << "with the panel letting presses through";
}

TEST(AutomationProcess, SecondProcessSeesWhatTheFirstSaved) {
    const fs::path data =
        fs::temp_directory_path() / ("kerbside-data-" + std::to_string(::getpid()));
    // Clears what an earlier program with the same process id may have left, since an old GameCash
    // would let the second run pass without the first having saved.
    fs::remove_all(data);
    auto args = baseArgs();
    args.push_back("--data-dir");
    args.push_back(data.string());
    const RunResult first =
        runKerbside(args, "{\"op\":\"prefs.set\",\"key\":\"GameCash\",\"int\":4321}\n");
    ASSERT_EQ(first.exitCode, 0);
    const RunResult second = runKerbside(args, "{\"op\":\"prefs.get\",\"key\":\"GameCash\"}\n");
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(json::parse(second.lines[0])["int"], 4321);
    const RunResult memory =
        runKerbside(baseArgs(), "{\"op\":\"prefs.get\",\"key\":\"GameCash\"}\n");
    ASSERT_EQ(memory.lines.size(), 1u);
    EXPECT_EQ(json::parse(memory.lines[0])["missing"], true)
        << "without --data-dir nothing is read from disk";
    fs::remove_all(data);
}

TEST(AutomationProcess, ScreenshotThatCannotBeWrittenAnswersWhy) {
    const RunResult r = runKerbside(baseArgs(),
                                    "{\"op\":\"start\"}\n"
                                    "{\"op\":\"screenshot\",\"file\":\"/dev/full\"}\n");
    ASSERT_EQ(r.lines.size(), 2u);
    const json answer = json::parse(r.lines[1]);
    const std::string error = answer.value("error", "");
    // A build without a renderer refuses for another reason, so this check has to come before
    // those on the error text.
    if (error.find("no desktop renderer") != std::string::npos) {
        GTEST_SKIP() << "this build draws no screenshots";
    }
    EXPECT_FALSE(answer["ok"]) << answer;
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << answer;
    // On Linux /dev/full opens normally and fails on writing, so this covers an error that appears
    // after the file was opened.
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << answer;
}

TEST(AutomationProcess, RandomBytesNeverCrashIt) {
    std::mt19937 gen(1234);
    std::string input;
    const std::string pieces[] = {"{",       "}",       "[",         "]",          "\"op\"",
                                  ":",       ",",       "\"start\"", "\"frames\"", "\"count\"",
                                  "1e308",   "-1",      "null",      "\"press\"",  "\"target\"",
                                  "\"A.B\"", "\\u0000", "\"",        "true",       "\xff\xfe"};
    for (int line = 0; line < 400; ++line) {
        // Gives 0 to 11 pieces. Taking the remainder of the seeded generator, rather than a
        // library distribution, keeps the input the same with any standard library.
        const int n = static_cast<int>(gen() % 12);
        for (int i = 0; i < n; ++i) {
            input += pieces[gen() % std::size(pieces)];
        }
        input += '\n';
    }
    const RunResult r = runKerbside(baseArgs(), input);
    EXPECT_EQ(r.exitCode, 0);
    for (const auto& l : r.lines) {
        // With exceptions off, a malformed answer becomes a discarded value, so the failure can
        // show the line.
        const json a = json::parse(l, nullptr, false);
        ASSERT_FALSE(a.is_discarded()) << l;
        EXPECT_TRUE(a.contains("ok"));
    }
}

TEST(AutomationProcess, BadCommandLineIsRefusedWithExitTwo) {
    EXPECT_EQ(runKerbside({"--automation"}, "").exitCode, 2);
    EXPECT_EQ(runKerbside({"--headless", "--seed", "abc"}, "").exitCode, 2);
    EXPECT_EQ(runKerbside({"--bogus"}, "").exitCode, 2);
}

}  // namespace
