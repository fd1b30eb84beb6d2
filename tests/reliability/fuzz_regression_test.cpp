// Every input that once made a fuzzer fail, replayed through the same harness the fuzzer
// ran (fuzz/harness), one test per file of tests/data/fuzz-regressions/<fuzzer>/.
//
// Each input runs in a child process with a time limit, so an input that crashes or hangs
// fails its own test with the reason instead of taking the suite down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/FuzzHarness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSecondsPerInput = 60;

struct Regression {
    std::string fuzzer;  // scene_loader, prefs_open or automation
    fs::path input;
};

std::vector<Regression> regressions() {
    std::vector<Regression> found;
    const fs::path root = fs::path(KERBSIDE_TEST_DATA_DIR) / "fuzz-regressions";
    for (const char* fuzzer : {"scene_loader", "prefs_open", "automation"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / fuzzer, ec)) {
            if (entry.is_regular_file() && entry.path().extension() != ".md") {
                found.push_back({fuzzer, entry.path()});
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Regression& a, const Regression& b) { return a.input < b.input; });
    return found;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the fuzzer's own entry point does with the input; runs in the child.
std::string replay(const Regression& r, const std::string& bytes) {
    try {
        if (r.fuzzer == "scene_loader") {
            fuzzing::SceneLoaderHarness harness(KERBSIDE_CONTENT_DIR);
            return harness.run(bytes);
        }
        if (r.fuzzer == "prefs_open") {
            fuzzing::PrefsOpenHarness harness(
                fs::temp_directory_path() /
                ("kerbside-regression-prefs-" + std::to_string(::getpid())));
            return harness.run(bytes);
        }
        fuzzing::AutomationHarness harness(fs::path(KERBSIDE_TEST_DATA_DIR) / "tiny-content");
        return harness.run(bytes);
    } catch (const std::exception& e) {
        return std::string("an exception escaped: ") + e.what();
    }
}

// Names the input in failure messages instead of dumping the struct's bytes.
void PrintTo(const Regression& r, std::ostream* os) {
    *os << r.fuzzer << "/" << r.input.filename().string();
}

class FuzzRegression : public ::testing::TestWithParam<Regression> {};

TEST_P(FuzzRegression, InputIsHandledAsPromised) {
    const Regression& r = GetParam();
    const std::string bytes = readBytes(r.input);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::alarm(kSecondsPerInput);
        const std::string verdict = replay(r, bytes);
        const ssize_t written = ::write(pipeFds[1], verdict.data(), verdict.size());
        ::_exit(verdict.empty() && written == 0 ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string verdict;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        verdict.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        FAIL() << r.input.filename() << ": "
               << (sig == SIGALRM ? "still running after " + std::to_string(kSecondsPerInput) + " s"
                                  : std::string("killed by signal ") + ::strsignal(sig));
    }
    EXPECT_EQ(verdict, "") << r.input.filename();
    EXPECT_EQ(WEXITSTATUS(status), 0) << r.input.filename();
}

std::string testName(const ::testing::TestParamInfo<Regression>& info) {
    std::string name = info.param.fuzzer + "_" + info.param.input.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, ::testing::ValuesIn(regressions()), testName);

}  // namespace
