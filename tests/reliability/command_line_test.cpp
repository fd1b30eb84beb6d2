// The command line a player and a packager expect: --help and --version answer on standard
// output and exit 0, bad values are refused before anything is written, a missing content
// folder is named, and a window nobody can see is refused unless it was asked for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "KerbsideProcess.h"
#include "app/ContentLocation.h"
#include "app/LaunchOptions.h"

namespace {

namespace fs = std::filesystem;
using reliability::ScratchDir;

// Checks the command line at two depths: by running the binary and reading its exit code and
// streams, and by calling the option parser and the content and icon lookups in this process. The
// exit codes tell the outcomes apart: 0 for a request that was carried out, 2 for a command line
// that is refused, and 1 for a launch that fails later, over a missing content folder or display.
// The display tests change this process's environment and count on the child to receive it; those
// changes stay for tests that run afterwards. InstalledLayout builds a small install tree in a
// scratch folder for the lookups.
bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST(CommandLine, VersionPrintsTheVersionOnStandardOutput) {
    ScratchDir scratch("cli");
    const auto r = reliability::runKerbside({"--version"}, "", scratch.path());
    EXPECT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
    // The whole output is compared, so an extra line or a missing newline fails. std::string comes
    // first because two plain literals cannot be added.
    EXPECT_EQ(r.out, std::string("kerbside ") + KERBSIDE_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, HelpDescribesEveryOptionOnStandardOutput) {
    ScratchDir scratch("cli");
    const auto r = reliability::runKerbside({"--help"}, "", scratch.path());
    EXPECT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* option : {"--scene NAME", "--fullscreen", "--windowed", "--window WxH",
                               "--data-dir DIR", "--content-dir DIR", "--seed N", "--frames N",
                               "--headless", "--automation", "--help", "--version"}) {
        // Each option on a line of its own, followed on that line by what it does.
        const std::string name = option;
        // The spaces on both sides keep a longer option from matching a shorter one, and they
        // require the placeholder, as in "--seed N", to be spelled as listed.
        const std::size_t at = r.out.find(" " + name + " ");
        ASSERT_NE(at, std::string::npos) << "--help does not name " << option << ":\n" << r.out;
        const std::size_t end = r.out.find('\n', at);
        // at is the space before the name, so at + 1 + name.size() is the first character after
        // it. In " --seed N  x" and a newline, at is 0, the name is 8 long, the search starts at 9
        // and finds x at 11, before the newline at 12. With no description it would stop on the
        // newline itself, and text would equal end.
        const std::size_t text = r.out.find_first_not_of(' ', at + 1 + name.size());
        EXPECT_LT(text, end) << option << " has no description:\n" << r.out;
    }
}

// args leaves out the program's name. name becomes part of the test's name, so it must be unique
// and hold no spaces or dashes.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // what standard error must say
};

void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// Each is refused with exit code 2 before the game starts, and leaves the working
// directory as it was.
TEST_P(RefusedCommandLine, ExitsTwoAndWritesNothing) {
    const BadCommandLine& c = GetParam();
    ScratchDir scratch("cli");
    // A folder of its own, since the captured streams are kept in the scratch folder and would
    // make the check for emptiness fail.
    const fs::path cwd = scratch.path() / "cwd";
    fs::create_directories(cwd);
    const auto r = reliability::runKerbside(c.args, "", scratch.path(), cwd);
    // Exactly 2, so that a command line which was accepted and then failed with 1 does not pass
    // for a refusal.
    EXPECT_EQ(r.status.code, 2) << r.status.describe() << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(fs::is_empty(cwd)) << "something was written into the working directory";
}

// An empty string still counts as a value, so the two folder options answer "needs a folder",
// while --window at the end of the line answers "needs a value". The folder cases also ask for one
// headless frame, so that a run which wrongly accepted them would end by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        BadCommandLine{"EmptyDataDir",
                       {"--headless", "--frames", "1", "--data-dir", ""},
                       "--data-dir needs a folder"},
        BadCommandLine{"EmptyContentDir",
                       {"--headless", "--frames", "1", "--content-dir", ""},
                       "--content-dir needs a folder"},
        BadCommandLine{"WindowTooSmall", {"--window", "100x100"}, "--window needs a size"},
        BadCommandLine{"WindowWithoutHeight", {"--window", "800"}, "--window needs a size"},
        BadCommandLine{"WindowNotNumbers", {"--window", "widexhigh"}, "--window needs a size"},
        BadCommandLine{"WindowWithoutValue", {"--window"}, "--window needs a value"},
        BadCommandLine{"UnknownOption", {"--colour"}, "unknown option '--colour'"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A content folder that is not there is named as the folder missing, not as its files.
TEST(CommandLine, MissingContentFolderIsNamed) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScratchDir scratch("cli");
    const std::string missing = (scratch.path() / "no-such-content").string();
    // The windowed pass relies on the dummy drivers set above. They are set with an overwrite flag
    // of 0, which keeps a driver that the environment has already chosen.
    for (const bool headless : {true, false}) {
        std::vector<std::string> args = {"--content-dir", missing,
                                         "--frames",      "1",
                                         "--data-dir",    (scratch.path() / "data").string()};
        if (headless) {
            args.insert(args.begin(), "--headless");
        }
        const auto r = reliability::runKerbside(args, "", scratch.path());
        EXPECT_EQ(r.status.code, 1) << (headless ? "headless: " : "windowed: ") << r.err;
        EXPECT_TRUE(contains(r.err, "'" + missing + "' does not exist")) << r.err;
        // A missing folder also means no settings and no scenes. Neither may be reported, since
        // that would send the player after files instead of the folder.
        EXPECT_FALSE(contains(r.err, "settings.json")) << r.err;
        EXPECT_FALSE(contains(r.err, "no scene is registered")) << r.err;
    }
}

// Without a display SDL would fall back by itself to a driver that draws nowhere.
TEST(CommandLine, NoDisplayIsRefusedUnlessAnInvisibleWindowIsAskedFor) {
    ScratchDir scratch("cli");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<std::string> args = {
        "--frames", "2", "--scene", "Menu", "--data-dir", (scratch.path() / "data").string()};
    ::unsetenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER had to be removed first: an earlier test in this process may have set it to
    // dummy, and this run would then count as asking for an invisible window.
    const auto refused = reliability::runKerbside(args, "", scratch.path());
    EXPECT_EQ(refused.status.code, 1) << refused.status.describe() << "\n" << refused.out;
    EXPECT_TRUE(contains(refused.err, "no display was found")) << refused.err;
    EXPECT_FALSE(contains(refused.out, "windowed frames")) << refused.out;

    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The same arguments as before; the environment alone differs. The overwrite flag of 1 makes
    // dummy apply whatever was there.
    const auto asked = reliability::runKerbside(args, "", scratch.path());
    EXPECT_EQ(asked.status.code, 0) << asked.err;
    EXPECT_TRUE(contains(asked.out, "ran 2 windowed frames of scene 'Menu'")) << asked.out;
}

// An empty optional means that the option was not given. For fullscreen that is kept apart from
// false, which is what --windowed produces.
struct ParsedWindow {
    std::vector<std::string> args;
    std::optional<bool> fullscreen;
    std::optional<int> width;
    std::optional<int> height;
};

TEST(LaunchOptions, WindowOptionsReachTheOptions) {
    const std::vector<ParsedWindow> cases = {
        {{}, std::nullopt, std::nullopt, std::nullopt},
        {{"--fullscreen"}, true, std::nullopt, std::nullopt},
        {{"--windowed"}, false, std::nullopt, std::nullopt},
        {{"--fullscreen", "--windowed"}, false, std::nullopt, std::nullopt},  // the last wins
        {{"--window", "1600x900"}, std::nullopt, 1600, 900},
        {{"--window", "480x320", "--fullscreen"}, true, 480, 320},
    };
    // "1600x900" splits into a width of 1600 and a height of 900 and leaves fullscreen unset, so a
    // window size does not imply windowed mode. The ASSERT guards the dereferences after it.
    for (const ParsedWindow& c : cases) {
        std::string error;
        const auto o = kerbside::parseLaunchOptions(c.args, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->fullscreen, c.fullscreen);
        EXPECT_EQ(o->windowWidth, c.width);
        EXPECT_EQ(o->windowHeight, c.height);
    }
}

// The installed layout: content in share/kerbside, icons in share/icons, program in bin.
class InstalledLayout : public ::testing::Test {
  protected:
    // scratch_ is initialised before the body runs, which prefix() depends on. The folders hold no
    // files; a test that needs one writes it.
    InstalledLayout() : scratch_("layout") {
        fs::create_directories(prefix() / "bin");
        fs::create_directories(prefix() / "share/kerbside/scenes");
        fs::create_directories(prefix() / "share/icons/hicolor/256x256/apps");
    }
    fs::path prefix() const { return scratch_.path() / "usr"; }
    ScratchDir scratch_;
};

TEST_F(InstalledLayout, ContentBesideTheProgramComesBeforeTheConfiguredFolder) {
    const fs::path configured = scratch_.path() / "source/content";
    fs::create_directories(configured / "scenes");
    // No folder is given by the caller, so the program's side is tried first: usr/bin/ joined with
    // ../share/kerbside comes to usr/share/kerbside once the dots are resolved, which is the form
    // expected below.
    const auto search =
        kerbside::findContent(std::nullopt, prefix() / "bin/", "../share/kerbside", configured);
    ASSERT_TRUE(search.found.has_value());
    EXPECT_EQ(*search.found, (prefix() / "share/kerbside").lexically_normal());

    fs::remove_all(prefix() / "share/kerbside");
    const auto fallback =
        kerbside::findContent(std::nullopt, prefix() / "bin/", "../share/kerbside", configured);
    ASSERT_TRUE(fallback.found.has_value());
    EXPECT_EQ(*fallback.found, configured);
    // Both places are recorded even though the second one was found, so tried lists the attempts
    // and not just the failures.
    EXPECT_EQ(fallback.tried.size(), 2u);
}

TEST_F(InstalledLayout, AGivenFolderIsTheOnlyOneTried) {
    // The configured folder exists here and would be found if it were tried. A folder named by the
    // player must not be replaced silently by another, so the search fails instead. The test needs
    // its own working directory to hold no folder called elsewhere.
    const auto search = kerbside::findContent("elsewhere", prefix() / "bin/", "../share/kerbside",
                                              prefix() / "share/kerbside");
    EXPECT_FALSE(search.found.has_value());
    ASSERT_EQ(search.tried.size(), 1u);
    EXPECT_TRUE(contains(kerbside::missingContentMessage(search), "'elsewhere' does not exist"));
}

TEST_F(InstalledLayout, TheIconIsFoundBesideTheContent) {
    const fs::path icon = prefix() / "share/icons/hicolor/256x256/apps/com.example.png";
    const fs::path fallback = scratch_.path() / "fallback.png";
    reliability::writeFile(fallback, "png");
    // The trailing slash matters: parent_path() of such a path drops just the slash and stays in
    // the same folder, so findIcon has to allow for it on the way to share/icons.
    const fs::path content = prefix() / "share/kerbside/";
    // The icon's folder already exists but the file does not, so the fallback is returned. Writing
    // the file below is what changes the answer; its bytes are no real image, so the lookup does
    // not depend on them.
    EXPECT_EQ(kerbside::findIcon(content, "com.example", fallback), fallback);
    reliability::writeFile(icon, "png");
    EXPECT_EQ(kerbside::findIcon(content, "com.example", fallback), icon);
    // With no icon for that name and an empty fallback the result is an empty path, which callers
    // must be ready for.
    EXPECT_EQ(kerbside::findIcon(content, "com.other", ""), fs::path());
}

}  // namespace
