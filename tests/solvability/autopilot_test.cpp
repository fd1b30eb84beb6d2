// The autopilot's reading of a route and what it measures: the marks a waypoint may carry,
// waiting at a "W" mark until the way is clear, and the least clearance of a run.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "driving/GameManager.h"
#include "driving/LevelFail.h"
#include "driving/ProximityBeep.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

using kerbside::LevelRoute;
using platform::Gear;

std::vector<LevelRoute> routesOf(const std::string& entries) {
    testing_support::DataFolder folder("autopilot-routes");
    std::filesystem::create_directories(folder.path() / "catalogues");
    std::ofstream(folder.path() / "catalogues" / "levels.json")
        << R"({"catalogue": "levels", "entries": )" << entries << "}";
    return kerbside::readLevelRoutes(folder.path());
}

TEST(AutopilotRoutes, ReadTheMarksOfEachWaypoint) {
    const std::vector<LevelRoute> routes = routesOf(R"([
        {"waypoints": [[0, 6], [0, 12, "W"], [1, 20, "D"], [2, 24, "R"], [3, 30]], "parkGear": "D"},
        {"waypoints": [[0, 6], [0, 12, "X"]]},
        {"waypoints": [[0, 6], [0, 12, "W"]], "parkGear": "R"}
    ])");
    ASSERT_EQ(routes.size(), 3u);

    const LevelRoute& marked = routes[0];
    ASSERT_TRUE(marked.problem.empty()) << marked.problem;
    ASSERT_EQ(marked.waypoints.size(), 5u);
    const bool waits[] = {false, true, false, false, false};
    const Gear gears[] = {Gear::Drive, Gear::Drive, Gear::Drive, Gear::Reverse, Gear::Drive};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(marked.waypoints[i].wait, waits[i]) << "waypoint " << i;
        EXPECT_EQ(marked.waypoints[i].gear, gears[i]) << "waypoint " << i;
    }

    EXPECT_NE(routes[1].problem.find("\"X\""), std::string::npos) << routes[1].problem;
    EXPECT_NE(routes[1].problem.find("\"W\""), std::string::npos)
        << "the message names the marks there are: " << routes[1].problem;

    // The bay is entered in the park gear whatever the last point says.
    ASSERT_TRUE(routes[2].problem.empty()) << routes[2].problem;
    EXPECT_EQ(routes[2].waypoints.back().gear, Gear::Reverse);
}

class AutopilotOnTheRealContent : public testing::Test {
  protected:
    void SetUp() override { kerbside::setupGame(runtime.engine(), KERBSIDE_CONTENT_DIR); }
    LevelRoute route(const std::string& title) {
        for (const LevelRoute& r : kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR)) {
            if (r.title == title) {
                return r;
            }
        }
        ADD_FAILURE() << "no level titled " << title;
        return {};
    }
    platform::HeadlessRuntime runtime;
};

// The gate on "Gate Timer" is shut when the level starts: driven straight at, it is hit;
// waiting at the mark before it, the car goes through while it stands open.
TEST_F(AutopilotOnTheRealContent, WaitsAtAMarkUntilTheWayIsClear) {
    LevelRoute waiting = route("Gate Timer");
    ASSERT_TRUE(waiting.problem.empty()) << waiting.problem;
    LevelRoute straightOn = waiting;
    int marks = 0;
    for (kerbside::Waypoint& w : straightOn.waypoints) {
        marks += w.wait ? 1 : 0;
        w.wait = false;
    }
    ASSERT_GE(marks, 1);

    const kerbside::LevelRun careless = kerbside::playLevel(runtime.engine(), straightOn);
    EXPECT_LT(careless.playerLife, 1.0f) << "without waiting the car runs into the gate";

    const kerbside::LevelRun careful = kerbside::playLevel(runtime.engine(), waiting);
    EXPECT_TRUE(careful.won) << careful.failure;
    EXPECT_EQ(careful.playerLife, 1.0f);
    EXPECT_GT(careful.waitedSeconds, 0.0) << "it stood at the mark for the gate";
}

// The least clearance is a least over the run: no more than the gap the parked car has
// to the obstacles round it at the end, and never below 0.
TEST_F(AutopilotOnTheRealContent, MeasuresTheLeastClearanceOverTheRun) {
    const kerbside::LevelRun run = kerbside::playLevel(runtime.engine(), route("Tight Row"));
    ASSERT_TRUE(run.won) << run.failure;
    const GameManager* manager = runtime.engine().findObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    const platform::VehicleController* car = manager->car();
    ASSERT_NE(car, nullptr);
    const GroundShape carShape =
        groundShape(*car->gameObject().getComponent<platform::BoxCollider>());
    float atTheEnd = std::numeric_limits<float>::infinity();
    for (const platform::Collider* c : runtime.engine().findObjectsOfType<platform::Collider>()) {
        const platform::GameObject& o = c->gameObject();
        if (o.getComponent<LevelFail>() != nullptr && &o != &car->gameObject()) {
            atTheEnd = std::min(atTheEnd, gapBetween(carShape, groundShape(*c)));
        }
    }
    ASSERT_TRUE(std::isfinite(atTheEnd)) << "the bay has neighbours";
    EXPECT_GE(run.leastClearance, 0.0f);
    EXPECT_LE(run.leastClearance, atTheEnd + 1e-4f);
    EXPECT_FALSE(run.closestObstacle.empty());
}

}  // namespace
