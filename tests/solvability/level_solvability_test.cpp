// Every level of the real content can be won with the first car, by driving: the autopilot
// follows each level's authored route through the real driving model and physics, parks in
// the bay and selects neutral, and the level must end on the completed screen within the
// time limit and with the fuel the level gives. Each level is its own test, so a broken
// level names itself.
//
// The table in docs/levels.md comes from these runs: each passing level prints one table
// row starting with "| " (see that page for the command).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "data/GameData.h"
#include "data/GameKeys.h"
#include "data/LevelRecords.h"
#include "driving/GameManager.h"
#include "driving/LevelGrade.h"
#include "driving/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

using kerbside::LevelRoute;

// Game seconds a level may take. The longest authored route is driven in well under a
// minute; a level that needs more is one a player would find a chore.
constexpr double kTimeLimit = 90.0;

struct LevelCase {
    LevelRoute route;
    int levelCount = 0;
    /// Set when the catalogue itself cannot be read: the one case then reports it.
    std::string catalogueError;
};

std::vector<LevelCase> levelCases() {
    try {
        std::vector<LevelCase> cases;
        std::vector<LevelRoute> routes = kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
        const int count = static_cast<int>(routes.size());
        for (LevelRoute& route : routes) {
            cases.push_back({std::move(route), count, {}});
        }
        if (cases.empty()) {
            return {LevelCase{{}, 0, "the levels catalogue has no entries"}};
        }
        return cases;
    } catch (const std::exception& e) {
        return {LevelCase{{}, 0, e.what()}};
    }
}

// gtest prints a case by this, not as the bytes of the record.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << (c.catalogueError.empty() ? c.route.label : "the levels catalogue");
}

std::string caseName(const testing::TestParamInfo<LevelCase>& info) {
    if (!info.param.catalogueError.empty()) {
        return "Catalogue";
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02d", info.param.route.index + 1);
    return std::string("Level") + number;
}

std::string fixedText(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

class EveryLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(EveryLevel, IsWonByDrivingTheFirstCarIntoTheBay) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(c.catalogueError.empty()) << c.catalogueError;
    const LevelRoute& route = c.route;
    ASSERT_TRUE(route.problem.empty()) << route.label << " (catalogue entry " << route.index
                                       << ") has a broken route: " << route.problem;

    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    kerbside::setupGame(engine, KERBSIDE_CONTENT_DIR);

    kerbside::PlayOptions options;
    options.timeLimit = kTimeLimit;
    const kerbside::LevelRun run = kerbside::playLevel(engine, route, options);
    ASSERT_TRUE(run.won) << route.label << " (catalogue entry " << route.index
                         << ") cannot be won: " << run.failure;

    // The routes keep clear of everything that hurts: a knock on the way is a route that
    // runs too close to an obstacle.
    EXPECT_EQ(run.playerLife, 1.0f)
        << route.label << ": won, but knocked into something on the way";
    // The game fails a level below 5 units; a win right at the mark is luck, not a margin.
    EXPECT_GE(run.fuelLeft, 5.0f) << route.label << ": parked on the last drops of fuel";
    EXPECT_EQ(engine.prefs().getInt(GameKeys::LastLevelSelectedIndex, -1), route.index)
        << route.label << ": winning changes the level being played";
    // The win counts: it opens the next level (the last level has none to open).
    const int opened = route.index + 1 < c.levelCount ? route.index + 1 : -1;
    EXPECT_EQ(engine.prefs().getInt(GameKeys::LevelCompletedByPlayer, -1), opened)
        << route.label << ": the win did not open the level after it";

    // Every level has a par time, and the autopilot, a careful driver, makes it with all
    // three stars: the par leaves room for a human on top of the autopilot's time.
    const Level::LevelInformation* info =
        GameData::instance != nullptr ? GameData::instance->levelOrFirst(route.index) : nullptr;
    ASSERT_NE(info, nullptr);
    EXPECT_GT(info->parTime, 0.0f) << route.label << ": the catalogue entry has no parTime";
    const LevelTimer* timer = engine.findObjectOfType<LevelTimer>();
    const LevelGrade* grade = engine.findObjectOfType<LevelGrade>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(grade, nullptr);
    EXPECT_LT(timer->seconds(), info->parTime)
        << route.label << ": the autopilot's time is over the level's par";
    EXPECT_NEAR(timer->seconds(), run.seconds, 0.05) << route.label << ": the level's clock";
    EXPECT_EQ(grade->stars(), 3) << route.label << ": " << grade->hitLine() << ", "
                                 << grade->timeLine();
    EXPECT_EQ(savedLevelStars(engine.prefs(), route.index), 3) << route.label;
    EXPECT_FLOAT_EQ(savedLevelBestTime(engine.prefs(), route.index), timer->seconds())
        << route.label;

    const char* gear = route.parkGear == platform::Gear::Reverse ? "R" : "D";
    const std::string clearance =
        run.leastClearance < 0.0f
            ? std::string("none")
            : fixedText(run.leastClearance, 2) + " m (" + run.closestObstacle + ")";
    std::printf("| %d | %s | %s | %.1f s | %.0f s | %.0f | %.0f | %.2f | %d | %.1f s | %s |\n",
                route.index + 1, route.title.c_str(), gear, run.seconds,
                static_cast<double>(info->parTime), static_cast<double>(run.fuelLeft),
                static_cast<double>(run.fuelCapacity), static_cast<double>(run.playerLife),
                run.shuffles, run.waitedSeconds, clearance.c_str());
    RecordProperty("seconds", std::to_string(run.seconds));
    RecordProperty("fuelLeft", std::to_string(run.fuelLeft));
    RecordProperty("life", std::to_string(run.playerLife));
    RecordProperty("shuffles", std::to_string(run.shuffles));
    RecordProperty("waited", std::to_string(run.waitedSeconds));
    RecordProperty("clearance", std::to_string(run.leastClearance));
}

INSTANTIATE_TEST_SUITE_P(Solvability, EveryLevel, testing::ValuesIn(levelCases()), caseName);

}  // namespace
