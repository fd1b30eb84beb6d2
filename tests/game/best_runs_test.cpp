// The best-run files: a saved run comes back as it was saved; a damaged, foreign, oversized,
// stale or random file is skipped with one log line and never stops the level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "driving/BestRuns.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/DriveRecording.h"

namespace {

namespace fs = std::filesystem;
using platform::DriveRecording;

// Gives each test its own data folder, a headless runtime that saves into it, and a list of the
// log lines written meanwhile. The member order matters: folder_ is built before the runtime that
// is given its path, and sink_ comes last, so it is destroyed before the lines_ it appends to.
class BestRunsTest : public ::testing::Test {
  protected:
    // The process id and a random number keep test processes running side by side out of each
    // other's folders.
    BestRunsTest()
        : folder_(fs::temp_directory_path() / ("kerbside-best-runs-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(std::random_device{}()))),
          runtime_(options(folder_)),
          sink_(
              [this](platform::log::Level, std::string_view line) { lines_.emplace_back(line); }) {}
    ~BestRunsTest() override {
        // The overload taking an error code does not throw for a file system error, which would
        // end the program if it escaped a destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static platform::HeadlessOptions options(const fs::path& folder) {
        platform::HeadlessOptions o;
        o.dataDirectory = folder;
        return o;
    }

    // The frames vary on purpose: one input flag is set on every seventh frame, the gear changes
    // at frame 10, the engine starts on frame 3 alone and the pose moves 0.1 per frame. A field
    // that was dropped or shifted by a frame would therefore show up in a comparison.
    static DriveRecording run(int frames) {
        DriveRecording r;
        for (int i = 0; i < frames; ++i) {
            platform::RecordedFrame f;
            f.seconds = 1.0f / 60.0f;
            f.command.input = {0.5f, 0.0f, -0.25f, i % 7 == 0};
            f.command.gear = i < 10 ? platform::Gear::Neutral : platform::Gear::Drive;
            f.command.engineStarted = i == 3;
            f.pose = {0.1f * static_cast<float>(i), 2.0f, 90.0f};
            r.add(f);
        }
        return r;
    }

    platform::Engine& engine() { return runtime_.engine(); }
    fs::path file() const { return folder_ / "replays" / "Level2.kbdrive"; }
    void write(const std::string& bytes) {
        fs::create_directories(file().parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    std::string saved() {
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(saveBestRun(engine(), 2, kLayout, run(120)));
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static constexpr std::uint64_t kLayout = 0x1234abcd;
    fs::path folder_;
    platform::HeadlessRuntime runtime_;
    std::vector<std::string> lines_;
    platform::log::ScopedSink sink_;
};

TEST_F(BestRunsTest, ASavedRunComesBackAsItWasSaved) {
    const DriveRecording original = run(120);
    ASSERT_TRUE(saveBestRun(engine(), 2, kLayout, original));
    const auto back = loadBestRun(engine(), 2, kLayout);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), original.size());
    // Compared with exact equality, so a saved number must come back without rounding.
    for (std::size_t i = 0; i < back->size(); ++i) {
        EXPECT_EQ(back->frames()[i].command, original.frames()[i].command);
        EXPECT_EQ(back->frames()[i].pose, original.frames()[i].pose);
    }
    EXPECT_EQ(back->duration(), original.duration());
    EXPECT_TRUE(lines_.empty());
    // Nothing is left beside it (the write went through a temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}), 1);
}

TEST_F(BestRunsTest, NoFileAndNoDataFolderAreSimplyNoBestRun) {
    EXPECT_FALSE(loadBestRun(engine(), 2, kLayout).has_value());
    platform::HeadlessRuntime noFolder;
    EXPECT_FALSE(loadBestRun(noFolder.engine(), 2, kLayout).has_value());
    EXPECT_FALSE(saveBestRun(noFolder.engine(), 2, kLayout, run(5)));
    EXPECT_TRUE(lines_.empty());
}

// One way of spoiling a good file. The default layout repeats the value of kLayout, which is
// protected in the fixture and out of reach here; if the two drift apart, every case is rejected
// as stale and the others no longer test their own damage.
struct BadFile {
    const char* name;
    std::function<std::string(std::string good)> make;
    std::uint64_t layout = 0x1234abcd;
};

TEST_F(BestRunsTest, ABadFileIsSkippedWithOneLogLine) {
    // A fixed seed makes the random files the same on every run.
    std::mt19937 random(7);
    const auto noise = [&random](std::size_t size) {
        std::string s(size, '\0');
        for (char& c : s) {
            c = static_cast<char>(random() & 0xff);
        }
        return s;
    };
    // Several cases keep the length right so that a size check alone cannot reject them: the
    // flipped byte, the other version and the noise after the first 28 bytes. The stale case
    // leaves the bytes untouched and only asks for a different layout.
    const BadFile cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in the header", [](std::string g) { return g.substr(0, 13); }},
        {"cut in the frames", [](std::string g) { return g.substr(0, g.size() / 2); }},
        {"one byte short", [](std::string g) { return g.substr(0, g.size() - 1); }},
        {"a byte too many", [](std::string g) { return g + "x"; }},
        {"a flipped byte",
         [](std::string g) {
             g[g.size() / 2] ^= 0x40;
             return g;
         }},
        {"another version",
         [](std::string g) {
             g[8] = 9;
             return g;
         }},
        {"foreign", [](std::string) { return std::string("{\"level\": 2, \"frames\": []}"); }},
        {"random bytes", [&noise](std::string) { return noise(4096); }},
        {"random after a good header",
         [&noise](std::string g) { return g.substr(0, 28) + noise(g.size() - 28); }},
        {"oversized",
         [](std::string g) {
             return g + std::string(platform::maxDriveRecordingFileSize(), '\0');
         }},
        {"stale: another layout", [](std::string g) { return g; }, 0x999},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.make(saved()));
        // Cleared after the good file was saved, so the count below covers the load alone.
        lines_.clear();
        EXPECT_FALSE(loadBestRun(engine(), 2, c.layout).has_value());
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find("Level2.kbdrive"), std::string::npos) << lines_[0];
    }
}

TEST_F(BestRunsTest, AFolderWhereTheFileShouldBeIsSkipped) {
    // Creates a directory under the very name of the run file, so the path exists but can be
    // neither read nor replaced as a file.
    fs::create_directories(file());
    EXPECT_FALSE(loadBestRun(engine(), 2, kLayout).has_value());
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_FALSE(saveBestRun(engine(), 2, kLayout, run(3)));
}

TEST_F(BestRunsTest, TheLayoutHashFollowsTheLayout) {
    platform::GameObject& layout = engine().createObject("Level03");
    platform::GameObject& wall = engine().createObject("Wall", &layout);
    // Taken once the wall exists, so the later difference comes from moving the wall by 0.5 and
    // not from adding it.
    const std::uint64_t before = levelLayoutHash(layout);
    EXPECT_EQ(levelLayoutHash(layout), before);
    layout.setActive(false);
    EXPECT_EQ(levelLayoutHash(layout), before) << "the layout's own flag is the scene's";
    wall.setLocalPosition({0.0f, 0.0f, 0.5f});
    EXPECT_NE(levelLayoutHash(layout), before);
}

}  // namespace
