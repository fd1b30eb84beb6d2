// The driving scene as shipped: content/scenes/Speedway.json with the level and car
// catalogues, played through the automation driver the way a player (or QA) plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "app/DesktopAutomation.h"
#include "app/GameContent.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleControls.h"

namespace {

using nlohmann::json;

const std::string kContent = KERBSIDE_CONTENT_DIR;

json readCatalogue(const std::string& name) {
    std::ifstream in(kContent + "/catalogues/" + name + ".json");
    return json::parse(in).at("entries");
}

const json& levels() {
    static const json entries = readCatalogue("levels");
    return entries;
}

const json& cars() {
    static const json entries = readCatalogue("cars");
    return entries;
}

std::string number2(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", index + 1);
    return text;
}

std::string levelPath(int index) {
    return "/All_Game_Levels/Level_" + number2(index);
}
std::string carPath(int index) {
    return "/All_Player_Cars/Car_" + number2(index);
}

// --- A small autopilot over a level's waypoints ---------------------------------------------
//
// Pure pursuit from the rear axle (the axle that does not steer, so it always moves along
// the car in either direction), one leg per gear. The final leg's path runs on past the
// bay centre along the bay's axis, so the car lines up with the bay as it arrives.

struct Point {
    double x = 0;
    double z = 0;
};

constexpr double kRadians = std::numbers::pi / 180.0;
// The Car prefab's geometry: the wheelbase, and the rear axle behind the car's centre.
constexpr double kWheelBase = 2.6;
constexpr double kRearAxle = 1.3;
// The wheel angle, in degrees, asked for by a full steering input.
constexpr double kFullSteer = 28.0;
// Speeds in km/h: brisk enough for the long levels, gentle when backing into a gap.
constexpr double kCruiseForward = 22.0;
constexpr double kCruiseReverse = 4.5;

struct Leg {
    std::string gear;
    std::vector<Point> points;
};

// Consecutive points driven in the same gear: a point's own gear, else "D", and the last
// point in the level's parkGear.
std::vector<Leg> legsOf(const json& entry) {
    const json& points = entry.at("waypoints");
    std::vector<Leg> legs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        const std::string gear = p.size() > 2             ? p[2].get<std::string>()
                                 : i + 1 == points.size() ? entry.at("parkGear").get<std::string>()
                                                          : std::string("D");
        if (legs.empty() || legs.back().gear != gear) {
            legs.push_back({gear, {}});
        }
        legs.back().points.push_back({p[0].get<double>(), p[1].get<double>()});
    }
    return legs;
}

struct OnPath {
    Point ahead;       // `distance` further along the path than the closest point
    double remaining;  // path length from the closest point to the end
};

OnPath followPath(const std::vector<Point>& path, Point from, double distance) {
    std::size_t best = 0;
    double bestT = 0;
    double bestD = 1e18;
    std::vector<double> lengths;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const double vx = path[k + 1].x - path[k].x;
        const double vz = path[k + 1].z - path[k].z;
        const double l2 = vx * vx + vz * vz;
        lengths.push_back(std::sqrt(l2));
        const double t =
            l2 > 0
                ? std::clamp(((from.x - path[k].x) * vx + (from.z - path[k].z) * vz) / l2, 0.0, 1.0)
                : 0.0;
        const double d = std::hypot(from.x - (path[k].x + vx * t), from.z - (path[k].z + vz * t));
        if (d < bestD - 1e-9) {
            bestD = d;
            best = k;
            bestT = t;
        }
    }
    double remaining = lengths[best] * (1 - bestT);
    for (std::size_t k = best + 1; k < lengths.size(); ++k) {
        remaining += lengths[k];
    }
    double left = distance;
    std::size_t k = best;
    double t = bestT;
    while (left > lengths[k] * (1 - t) && k + 2 < path.size()) {
        left -= lengths[k] * (1 - t);
        ++k;
        t = 0;
    }
    const double u = std::min(1.0, t + (lengths[k] > 0 ? left / lengths[k] : 1.0));
    return {
        {path[k].x + (path[k + 1].x - path[k].x) * u, path[k].z + (path[k + 1].z - path[k].z) * u},
        remaining};
}

class Speedway : public testing::Test {
  protected:
    Speedway() { relaunch(); }
    ~Speedway() override {
        session.reset();
        runtime.reset();
        platform::setMobileControlMode(0);
    }

    /// A fresh game process: nothing saved, nothing started. The desktop layer's reach
    /// check makes "press" refuse a control hidden under a popup, as a player's tap would.
    void relaunch() {
        session.reset();
        runtime.reset();
        platform::HeadlessOptions options;
        options.contentDirectory = kContent;
        runtime = std::make_unique<platform::HeadlessRuntime>(options);
        kerbside::setupGame(runtime->engine(), kContent);
        session = std::make_unique<platform::AutomationSession>(*runtime);
        platform::registerVehicleAutomation(*session);
        kerbside::registerDesktopAutomation(*session);
        platform::setMobileControlMode(0);
    }

    /// One request that must succeed; a refusal fails the test with the driver's sentence.
    json ask(const json& request) {
        json answer = session->handle(request);
        EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    json value(const std::string& path, const std::string& prop) {
        return ask({{"op", "get"}, {"path", path}, {"prop", prop}})["value"];
    }
    double carField(const std::string& field) {
        return ask({{"op", "field"}, {"target", "VehicleController." + field}})["value"]
            .get<double>();
    }
    bool active(const std::string& path) { return value(path, "activeInHierarchy").get<bool>(); }
    void run(double seconds) { ask({{"op", "run"}, {"seconds", seconds}}); }

    /// Saves the level and the free car with its garage ratings, as the menu and the
    /// garage leave them, and starts the scene behind its start screen.
    void startLevel(int level) {
        ask({{"op", "prefs.set"}, {"key", "LastLevelSelectedIndex"}, {"int", level}});
        ask({{"op", "prefs.set"}, {"key", "LastCarSelectedIndex"}, {"int", 0}});
        const json& info = cars()[0].at("info");
        for (const auto& [key, rating] :
             {std::pair{"CarSpeed", "carSpeed"}, std::pair{"CarBrake", "carBrake"},
              std::pair{"CarMaxSpeed", "carMaxSpeed"},
              std::pair{"CarFuelCapacity", "carFuelCapacity"}}) {
            ask({{"op", "prefs.set"}, {"key", key}, {"float", info.at(rating).get<double>()}});
        }
        ASSERT_EQ(ask({{"op", "start"}, {"scene", "Speedway"}})["ok"], true);
        ask({{"op", "frames"}, {"count", 2}});
    }
    /// Presses start and the engine button, and waits for the engine to run.
    void pressStartAndEngine() {
        ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
        ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
        run(1.0);
    }

    struct Pose {
        Point at;
        Point forward;
        Point right;
        double speed;  // km/h along the car, negative backwards
    };
    Pose carPose() {
        const json position = value(carPath(0), "position");
        const double yaw = value(carPath(0), "rotation")[1].get<double>() * kRadians;
        return {{position[0].get<double>(), position[2].get<double>()},
                {std::sin(yaw), std::cos(yaw)},
                {std::cos(yaw), -std::sin(yaw)},
                carField("speed")};
    }

    /// Drives the waypoints of `level` with car 0 and stops in the bay with the brake held.
    /// Returns false when the drive ran out of time.
    bool driveWaypoints(int level) {
        const double bayYaw = value("/EndPoint", "rotation")[1].get<double>() * kRadians;
        const std::vector<Leg> legs = legsOf(levels()[static_cast<std::size_t>(level)]);
        double time = 0;
        for (std::size_t l = 0; l < legs.size(); ++l) {
            const Leg& leg = legs[l];
            const bool final = l + 1 == legs.size();
            const double sign = leg.gear == "D" ? 1.0 : -1.0;
            std::vector<Point> path{carPose().at};
            path.insert(path.end(), leg.points.begin(), leg.points.end());
            const Point end = path.back();
            const Point before = path[path.size() - 2];
            const double length = std::max(std::hypot(end.x - before.x, end.z - before.z), 1e-6);
            const Point lastDirection{(end.x - before.x) / length, (end.z - before.z) / length};
            // Entering a bay, forward or backwards, the car moves along the bay's forward
            // axis; aiming past the centre along it lines the car up with the lines.
            const Point onward = final ? Point{std::sin(bayYaw), std::cos(bayYaw)} : lastDirection;
            std::vector<Point> aimed = path;
            aimed.push_back({end.x + onward.x * 6, end.z + onward.z * 6});
            ask({{"op", "gear"}, {"gear", leg.gear}});
            for (;;) {
                if (time > 180) {
                    return false;
                }
                const Pose car = carPose();
                const Point rear{car.at.x - car.forward.x * kRearAxle,
                                 car.at.z - car.forward.z * kRearAxle};
                const Point target = followPath(aimed, rear, leg.gear == "D" ? 3.6 : 3.0).ahead;
                const double remaining = followPath(path, car.at, 0.1).remaining;
                const double along =
                    (car.at.x - end.x) * lastDirection.x + (car.at.z - end.z) * lastDirection.z;
                if (remaining < (final ? 0.25 : 0.8) || (along > -0.05 && remaining < 3)) {
                    ask({{"op", "input"}, {"throttle", 0}, {"brake", 1}});
                    run(0.5);
                    break;
                }
                // Pure pursuit: the arc from the rear axle through the target point.
                const double dx = target.x - rear.x;
                const double dz = target.z - rear.z;
                const double alpha = std::atan2(dx * car.right.x + dz * car.right.z,
                                                (dx * car.forward.x + dz * car.forward.z) * sign);
                const double wheel =
                    std::atan(2 * kWheelBase * std::sin(alpha) / std::max(std::hypot(dx, dz), 0.5));
                const double steer = std::clamp(wheel / kRadians / kFullSteer, -1.0, 1.0);
                // Slows down towards the end of the leg, and never rolls the wrong way.
                const double cruise = leg.gear == "D" ? kCruiseForward : kCruiseReverse;
                const double wanted = std::min(cruise, 2.2 + remaining * (final ? 2.0 : 2.5));
                const double error = wanted - std::abs(car.speed);
                double throttle = std::clamp(0.1 * error + 0.1, 0.0, 1.0);
                double brake = error < -1.5 ? std::clamp(-0.2 * error, 0.0, 1.0) : 0.0;
                if (throttle > 0 && car.speed * sign < -0.3) {
                    throttle = 0;
                    brake = 1;
                }
                ask({{"op", "input"}, {"throttle", throttle}, {"brake", brake}, {"steer", steer}});
                ask({{"op", "frames"}, {"count", 2}});
                time += 2.0 / 60.0;
            }
        }
        return true;
    }
    /// Neutral with the pedals released: the parking zone's condition.
    void selectNeutral() {
        ask({{"op", "gear"}, {"gear", "N"}});
        ask({{"op", "input"}, {"throttle", 0}, {"brake", 0}, {"steer", 0}});
        run(0.8);
    }

    std::unique_ptr<platform::HeadlessRuntime> runtime;
    std::unique_ptr<platform::AutomationSession> session;
};

// --- The catalogues and what is built from them ------------------------------------------------

TEST_F(Speedway, BuildsOneLevelLayoutAndOneHeaderPerLevelEntry) {
    startLevel(0);
    const json layouts = value("/All_Game_Levels", "children");
    ASSERT_GE(levels().size(), 15u);
    ASSERT_EQ(layouts.size(), levels().size());
    const json headers =
        ask({{"op", "field"}, {"target", "GameData.allLevelInformation"}})["value"];
    ASSERT_EQ(headers.size(), levels().size());
    int previousReward = 0;
    for (std::size_t i = 0; i < levels().size(); ++i) {
        const json& info = levels()[i].at("info");
        EXPECT_EQ(layouts[i], "Level_" + number2(static_cast<int>(i)));
        EXPECT_EQ(headers[i], info) << "entry " << i;
        EXPECT_GT(info.at("levelCashReward").get<int>(), previousReward)
            << "rewards rise, entry " << i;
        previousReward = info.at("levelCashReward").get<int>();
        const std::string gear = levels()[i].at("parkGear");
        EXPECT_TRUE(gear == "D" || gear == "R") << "entry " << i;
    }
    EXPECT_EQ(levels()[0].at("info").at("levelCashReward"), 100);
    EXPECT_GE(previousReward, 900);
}

TEST_F(Speedway, BuildsOnlyThePlayedLevelsLayoutWithItsEndPoint) {
    // Each level's layout is built when that level is played, and only then: the others
    // stay empty objects, so every index still names its own level. The scene is loaded
    // again for each level, as a restart loads it.
    startLevel(0);
    for (std::size_t played = 0; played < levels().size(); ++played) {
        ask({{"op", "prefs.set"}, {"key", "LastLevelSelectedIndex"}, {"int", played}});
        ask({{"op", "call"}, {"target", "GameManager.RestartLevel"}});
        run(0.5);
        for (std::size_t i = 0; i < levels().size(); ++i) {
            const json children = value(levelPath(static_cast<int>(i)), "children");
            if (i == played) {
                EXPECT_EQ(std::count(children.begin(), children.end(), "EndPoint"), 1)
                    << "entry " << i;
                EXPECT_EQ(value(levelPath(static_cast<int>(i)), "active"), true);
            } else {
                EXPECT_TRUE(children.empty()) << "entry " << i << " while " << played << " plays";
            }
        }
    }
}

TEST_F(Speedway, NextLevelAndRestartBuildTheLevelTheyPlay) {
    startLevel(3);
    ask({{"op", "call"}, {"target", "GameManager.NextLevel"}});
    run(1.0);
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "LastLevelSelectedIndex"}})["int"], 4);
    EXPECT_FALSE(value(levelPath(4), "children").empty());
    EXPECT_TRUE(value(levelPath(3), "children").empty());
    EXPECT_EQ(value("/EndPoint", "position"), value(levelPath(4) + "/EndPoint", "position"));

    ask({{"op", "call"}, {"target", "GameManager.RestartLevel"}});
    run(1.0);
    EXPECT_FALSE(value(levelPath(4), "children").empty());
    EXPECT_TRUE(value(levelPath(5), "children").empty());
}

TEST_F(Speedway, BuildsOneCarPerEntryWithTheFreeModestCarFirst) {
    startLevel(0);
    const json built = value("/All_Player_Cars", "children");
    ASSERT_GE(cars().size(), 5u);
    ASSERT_EQ(built.size(), cars().size());
    EXPECT_EQ(cars()[0].at("info").at("carPrice"), 0);
    int previousPrice = -1;
    for (std::size_t i = 0; i < cars().size(); ++i) {
        const std::string path = carPath(static_cast<int>(i));
        EXPECT_EQ(built[i], "Car_" + number2(static_cast<int>(i)));
        const json& info = cars()[i].at("info");
        EXPECT_GT(info.at("carPrice").get<int>(), previousPrice) << "prices rise, car " << i;
        previousPrice = info.at("carPrice").get<int>();
        for (const char* rating : {"carSpeed", "carBrake", "carMaxSpeed", "carFuelCapacity"}) {
            EXPECT_GE(info.at(rating).get<int>(), 1) << rating << " of car " << i;
            EXPECT_LE(info.at(rating).get<int>(), 10) << rating << " of car " << i;
        }
        EXPECT_FALSE(cars()[i].at("name").get<std::string>().empty());
        EXPECT_EQ(value(path, "tag"), "Player");
        EXPECT_EQ(value(path, "active"), i == 0) << "only the saved car drives";
        for (const auto& [wheel, tag] :
             {std::pair{"WheelLF", "LFTyer"}, std::pair{"WheelRF", "RFTyer"},
              std::pair{"WheelLR", "LRTyer"}, std::pair{"WheelRR", "RRTyer"}}) {
            EXPECT_EQ(value(path + "/" + wheel, "tag"), tag) << path;
        }
        // Every car waits on the start pose the levels are built around.
        EXPECT_EQ(value(path, "position"), json::array({0.0, 0.0, 0.0}));
        EXPECT_EQ(value(path, "rotation"), json::array({0.0, 0.0, 0.0}));
    }
    EXPECT_GE(previousPrice, 2000);
    const json& free = cars()[0].at("car").at("override").at("").at("VehicleController");
    for (std::size_t i = 1; i < cars().size(); ++i) {
        const json& tuning = cars()[i].at("car").at("override").at("").at("VehicleController");
        EXPECT_GT(tuning.at("engineTorque").get<double>(), free.at("engineTorque").get<double>())
            << "car " << i;
        EXPECT_GE(tuning.at("fuelTankCapacity").get<double>(),
                  free.at("fuelTankCapacity").get<double>())
            << "car " << i;
    }
}

TEST_F(Speedway, GearButtonsReachWhicheverCarIsDriven) {
    startLevel(0);
    std::set<std::string> gearOps;
    const json controls = ask({{"op", "controls"}})["controls"];
    for (const json& control : controls) {
        std::set<std::string> targets;
        for (const json& binding : control["bindings"]) {
            const std::string call = binding["binding"];
            if (call.rfind("VehicleController.", 0) == 0) {
                gearOps.insert(call);
                targets.insert(binding["target"].get<std::string>());
            }
        }
        if (!targets.empty()) {
            EXPECT_EQ(targets.size(), cars().size()) << control.dump();
        }
    }
    EXPECT_EQ(gearOps,
              (std::set<std::string>{"VehicleController.GearDrive", "VehicleController.GearNeutral",
                                     "VehicleController.GearReverse"}));
}

// Each level as played: its layout alone, the goal on its marker and its texts on the header.
TEST_F(Speedway, EveryLevelShowsItsOwnLayoutGoalAndObjective) {
    for (int level = 0; level < static_cast<int>(levels().size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        relaunch();
        startLevel(level);
        const json& info = levels()[static_cast<std::size_t>(level)].at("info");
        EXPECT_EQ(value("/Canvas/LevelInfo/LevelObjective", "text"), info.at("levelObjective"));
        EXPECT_EQ(value("/Canvas/LevelInfo/LevelNo", "text"), "Level " + number2(level));
        EXPECT_EQ(value("/Canvas/LevelInfo/Reward/Amount", "text"),
                  std::to_string(info.at("levelCashReward").get<int>()));
        for (int other = 0; other < static_cast<int>(levels().size()); ++other) {
            EXPECT_EQ(value(levelPath(other), "active"), other == level) << "layout " << other;
        }
        EXPECT_EQ(value("/EndPoint", "position"),
                  value(levelPath(level) + "/EndPoint", "position"));
        EXPECT_EQ(value("/EndPoint", "rotation"),
                  value(levelPath(level) + "/EndPoint", "rotation"));
        EXPECT_TRUE(active("/Canvas/StartScreen"));
        EXPECT_FALSE(active("/Canvas/GamePlayScreen"));
        EXPECT_EQ(ask({{"op", "state"}})["timeScale"], 0.0);
    }
}

// --- The head-up display ------------------------------------------------------------------------

TEST_F(Speedway, GaugesFollowTheTankAndTheCarsLife) {
    startLevel(0);
    pressStartAndEngine();
    run(2.5);  // the game starts watching the tank 3 s after the start
    const std::string gauge = "/Canvas/GamePlayScreen/Gauges/FuelGauge";
    EXPECT_EQ(value(gauge, "animatorState"), "Fuel Full");
    const double capacity = carField("fuelTankCapacity");
    ask({{"op", "setfield"}, {"target", "VehicleController.fuelTank"}, {"value", 60}});
    ask({{"op", "setfield"}, {"target", "GameManager.playerLife"}, {"value", 0.3}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(value(gauge, "animatorState"), "Fuel Low");
    EXPECT_NEAR(value(gauge + "/Fill", "fill").get<double>(), 60 / capacity, 1e-4);
    EXPECT_NEAR(value("/Canvas/GamePlayScreen/Gauges/LifeFill", "fill").get<double>(), 0.3, 1e-6);
    EXPECT_TRUE(active("/Canvas/GamePlayScreen"));
    ask({{"op", "setfield"}, {"target", "VehicleController.fuelTank"}, {"value", 4}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_TRUE(active("/Canvas/FailScreen")) << "an empty tank ends the level";
}

class ControlModes : public Speedway, public testing::WithParamInterface<int> {};

// Toggle i picks control mode i: the saved choice and the on-screen controls of that mode.
TEST_P(ControlModes, ToggleShowsItsOwnControls) {
    const int mode = GetParam();
    startLevel(0);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    // From another mode first, so every case sees its toggle turn on and another turn off.
    ask({{"op", "press"}, {"target", "GameManager.ChangeGameController"}, {"arg", (mode + 1) % 3}});
    ask({{"op", "frames"}, {"count", 1}});
    const json pressed =
        ask({{"op", "press"}, {"target", "GameManager.ChangeGameController"}, {"arg", mode}});
    EXPECT_EQ(pressed["path"],
              "/Canvas/GamePlayScreen/GameControllerButtons/" + std::string(mode == 0   ? "Buttons"
                                                                            : mode == 1 ? "Tilt"
                                                                                        : "Wheel"));
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "GameController"}})["int"], mode);
    EXPECT_EQ(ask({{"op", "state"}})["controlMode"], mode);
    const char* groups[] = {"Buttons", "Tilt", "Wheel", "Joystick"};
    for (int g = 0; g < 4; ++g) {
        const std::string group = groups[g];
        EXPECT_EQ(active("/Canvas/GamePlayScreen/DrivingControls/" + group), g == mode) << group;
        if (g < 3) {
            EXPECT_EQ(value("/Canvas/GamePlayScreen/GameControllerButtons/" + group, "isOn"),
                      g == mode)
                << "only the chosen toggle is on: " << group;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ControlModes, testing::Values(0, 1, 2),
                         [](const auto& p) { return "Mode" + std::to_string(p.param); });

// --- Playing a level to the end ------------------------------------------------------------------

TEST_F(Speedway, ParkingLevelOneCompletesPaysOnceAndOpensLevelTwo) {
    startLevel(0);
    pressStartAndEngine();
    EXPECT_TRUE(active("/Canvas/GamePlayScreen"));
    // The badge wobbles over the bay the goal moved to, not where the goal was built.
    const json bay = value("/EndPoint", "position");
    const json badge = value("/EndPoint/Marker", "position");
    EXPECT_LE(std::abs(badge[0].get<double>() - bay[0].get<double>()), 1.01);
    EXPECT_LE(std::abs(badge[2].get<double>() - bay[2].get<double>()), 1.01);
    run(0.3);
    EXPECT_NE(badge, value("/EndPoint/Marker", "position")) << "the badge holds still";
    ASSERT_TRUE(driveWaypoints(0));
    EXPECT_FALSE(active("/Canvas/CompleteScreen")) << "still in gear: not parked yet";
    selectNeutral();
    ASSERT_TRUE(active("/Canvas/CompleteScreen"));
    EXPECT_EQ(value("/Canvas/CompleteScreen/Card/Reward/Amount", "text"), "100");

    const json before = ask({{"op", "prefs.get"}, {"key", "GameCash"}});
    const int cash = before.value("missing", false) ? 1000 : before["int"].get<int>();
    const json collect = ask({{"op", "press"}, {"target", "GameManager.RewardPlayerWithCash"}});
    EXPECT_EQ(collect["path"], "/Canvas/CompleteScreen/Card/CollectButton");
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_FALSE(active("/Canvas/CompleteScreen/Card/CollectButton"));
    EXPECT_TRUE(active("/Canvas/CompleteScreen/Card/Collected"));
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "GameCash"}})["int"], cash + 100);
    // The button is gone, so the reward cannot be collected twice.
    EXPECT_EQ(
        session->handle({{"op", "press"}, {"target", "GameManager.RewardPlayerWithCash"}})["ok"],
        false);
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "GameCash"}})["int"], cash + 100);

    ask({{"op", "call"}, {"target", "GameManager.NextLevel"}});
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    bool reloaded = false;
    for (int i = 0; i < 100 && !reloaded; ++i) {
        run(0.1);
        reloaded = ask({{"op", "state"}})["loading"].is_null() && active(levelPath(1));
    }
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "LevelCompletedByPlayer"}})["int"], 1);
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "LastLevelSelectedIndex"}})["int"], 1);
    EXPECT_FALSE(active(levelPath(0)));
    EXPECT_TRUE(active("/Canvas/StartScreen"));
    EXPECT_EQ(value("/Canvas/LevelInfo/LevelObjective", "text"),
              levels()[1].at("info").at("levelObjective"));
}

class EveryLevel : public Speedway, public testing::WithParamInterface<int> {};

// The levels whose routes this small driver can follow: those without a wait mark ("W").
// A route that waits for moving traffic needs the game's autopilot, which looks ahead at
// where each moving obstacle will be; the solvability test drives every level with it.
std::vector<int> levelsWithoutWaits() {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(levels().size()); ++i) {
        const json& points = levels()[static_cast<std::size_t>(i)].at("waypoints");
        const bool waits = std::any_of(points.begin(), points.end(),
                                       [](const json& p) { return p.size() > 2 && p[2] == "W"; });
        if (!waits) {
            out.push_back(i);
        }
    }
    return out;
}

// The waypoints of every level without a wait mark, driven with the free car and its own
// tank, end in a clean win: nothing hit, fuel to spare, the complete screen up.
TEST_P(EveryLevel, IsWonWithTheFreeCarAlongItsWaypoints) {
    const int level = GetParam();
    startLevel(level);
    pressStartAndEngine();
    ASSERT_TRUE(driveWaypoints(level)) << "the drive took too long";
    selectNeutral();
    EXPECT_TRUE(active("/Canvas/CompleteScreen"));
    EXPECT_FALSE(active("/Canvas/FailScreen"));
    EXPECT_EQ(ask({{"op", "field"}, {"target", "GameManager.playerLife"}})["value"], 1.0)
        << "a knock on the way";
    EXPECT_GT(carField("fuelTank"), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::ValuesIn(levelsWithoutWaits()),
                         [](const auto& p) { return "Level" + number2(p.param); });

// --- What the props do ---------------------------------------------------------------------------

struct Encounter {
    const char* name;
    int level;
    std::vector<double> pose;  // x, z, heading in degrees
    double throttle;
    double seconds;
    const char* watched;  // an object under the level, or "" for the car
    const char* prop;     // what changes: "life", "fuel", "gone", or "x" of the watched object
    double atLeast;       // the smallest change that counts
};

class Encounters : public Speedway, public testing::WithParamInterface<Encounter> {};

TEST_P(Encounters, ChangeWhatThePlayerSees) {
    const Encounter& e = GetParam();
    startLevel(e.level);
    pressStartAndEngine();
    run(3.0);  // past the tuning from the garage ratings
    ask({{"op", "teleport"},
         {"path", carPath(0)},
         {"position", {e.pose[0], 0, e.pose[1]}},
         {"rotation", {0, e.pose[2], 0}}});
    const std::string watched = levelPath(e.level) + "/" + e.watched;
    auto measure = [&]() -> double {
        if (std::string(e.prop) == "life") {
            return ask({{"op", "field"}, {"target", "GameManager.playerLife"}})["value"]
                .get<double>();
        }
        if (std::string(e.prop) == "fuel") {
            return carField("fuelTank");
        }
        if (std::string(e.prop) == "gone") {
            const json children = value(levelPath(e.level), "children");
            return std::count(children.begin(), children.end(), e.watched);
        }
        return value(watched, "position")[0].get<double>();
    };
    const double before = measure();
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "input"}, {"throttle", e.throttle}});
    run(e.seconds);
    const double change = std::abs(measure() - before);
    EXPECT_GE(change, e.atLeast) << "before " << before;
}

// Push pads and gates wait for the car: nothing of the level itself sets them off.
TEST_F(Speedway, PushedPropsStayPutUntilTheCarComes) {
    int pushed = 0;
    for (int level = 0; level < static_cast<int>(levels().size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        relaunch();
        startLevel(level);
        ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
        std::vector<std::pair<std::string, json>> placed;
        const json tree = ask({{"op", "tree"}, {"path", levelPath(level)}})["tree"];
        for (const json& object : tree[0]["children"]) {
            const json& types = object["components"];
            if (std::find(types.begin(), types.end(), "AddForce") != types.end()) {
                placed.emplace_back(object["path"], value(object["path"], "position"));
            }
        }
        run(3.0);
        for (const auto& [path, position] : placed) {
            EXPECT_EQ(value(path, "position"), position) << path;
        }
        pushed += static_cast<int>(placed.size());
    }
    EXPECT_GE(pushed, 4) << "the levels with moving obstacles";
}

INSTANTIATE_TEST_SUITE_P(
    Props, Encounters,
    testing::Values(
        Encounter{"StripedBarrierCostsLife", 6, {-2.5, 7, 0}, 0.6, 2.5, "", "life", 0.35},
        Encounter{"ParkedCarCostsLife", 0, {-6.2, 21, 0}, 0.6, 2.5, "", "life", 0.35},
        Encounter{"ConeLineCostsLife", 4, {-2.1, 3, 0}, 0.5, 3, "", "life", 0.35},
        Encounter{"GarageBackWallCostsLife", 7, {-8.5, 22, -90}, 0.5, 2.5, "", "life", 0.35},
        Encounter{"FuelCanFillsTheTank", 8, {26, 105, 90}, 0.5, 2, "", "fuel", 400},
        Encounter{"FuelCanGoesOnceTaken", 8, {26, 105, 90}, 0.5, 2, "Fuel1", "gone", 1},
        Encounter{"PadShovesTheCrateAcross", 11, {0, 6.5, 0}, 0.3, 3, "Crate1", "x", 8},
        Encounter{"GateSlidesOpen", 10, {0, 14.5, 0}, 0.5, 3, "Gate1", "x", 5}),
    [](const auto& p) { return std::string(p.param.name); });

// --- How a counted hit feels ---------------------------------------------------------------------

struct FeltHit {
    const char* name;
    int level;
    std::vector<double> pose;  // x, z, heading in degrees
    double throttle;
    const char* kind;
    const char* clip;
};

class HitsFelt : public Speedway, public testing::WithParamInterface<FeltHit> {};

// Driven into for real: the life bar blinks, the camera shakes, the sound names what was hit,
// and all of it settles within a second.
TEST_P(HitsFelt, BlinkShakeAndTheSoundOfWhatWasHit) {
    const FeltHit& h = GetParam();
    startLevel(h.level);
    pressStartAndEngine();
    run(3.0);
    const std::string bar = "/Canvas/GamePlayScreen/Gauges/LifeFill";
    ASSERT_EQ(value(bar, "sprite"), "DriveLifeFill");
    ask({{"op", "teleport"},
         {"path", carPath(0)},
         {"position", {h.pose[0], 0, h.pose[1]}},
         {"rotation", {0, h.pose[2], 0}}});
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "input"}, {"throttle", h.throttle}});
    const auto field = [this](const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    };
    for (int i = 0; i < 180 && field("HitFeedback.hitsFelt") == 0; ++i) {
        ask({{"op", "frames"}, {"count", 1}});
    }
    ASSERT_EQ(field("HitFeedback.hitsFelt"), 1) << "no hit within 3 s";
    EXPECT_EQ(field("HitFeedback.lastHitKind"), h.kind);
    EXPECT_EQ(field("AudioController.lastHitSound"), h.clip);
    EXPECT_GT(field("HitFeedback.lifeBarFlash").get<double>(), 0.0);
    EXPECT_EQ(field("HitFeedback.lifeBarLit"), true);
    EXPECT_EQ(value(bar, "sprite"), "DriveLifeFlash");
    EXPECT_GT(field("FollowCamera.shakeAmplitude").get<double>(), 0.1);

    ask({{"op", "input"}, {"throttle", 0}, {"brake", 1}});
    run(1.0);
    EXPECT_EQ(field("HitFeedback.lifeBarFlash"), 0.0);
    EXPECT_EQ(value(bar, "sprite"), "DriveLifeFill") << "the bar's own look again";
    EXPECT_EQ(field("FollowCamera.shakeAmplitude"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, HitsFelt,
    testing::Values(FeltHit{"Cone", 4, {-2.1, 3, 0}, 0.5, "cone", "HitCone"},
                    FeltHit{"Barrier", 6, {-2.5, 7, 0}, 0.6, "barrier", "HitBarrier"},
                    FeltHit{"ParkedCar", 0, {-6.2, 21, 0}, 0.6, "car", "HitCar"}),
    [](const auto& p) { return std::string(p.param.name); });

// A cone the car runs into slides on the car's way and lies tipped over; the others stand.
TEST_F(Speedway, AKnockedConeSlidesAndLiesTipped) {
    startLevel(4);
    pressStartAndEngine();
    run(3.0);
    std::vector<std::string> cones;
    const json tree = ask({{"op", "tree"}, {"path", levelPath(4)}})["tree"];
    for (const json& object : tree[0]["children"]) {
        const json& types = object["components"];
        if (std::find(types.begin(), types.end(), "ConeKnock") != types.end()) {
            cones.push_back(object["path"]);
        }
    }
    ASSERT_FALSE(cones.empty());
    std::vector<json> before;
    for (const std::string& cone : cones) {
        before.push_back(value(cone, "position"));
    }
    ask({{"op", "teleport"},
         {"path", carPath(0)},
         {"position", {-2.1, 0, 3}},
         {"rotation", {0, 0, 0}}});
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "input"}, {"throttle", 0.5}});
    run(3.0);
    int knocked = 0;
    for (std::size_t i = 0; i < cones.size(); ++i) {
        SCOPED_TRACE(cones[i]);
        const bool wasKnocked =
            ask({{"op", "field"}, {"target", "ConeKnock.knocked"}, {"path", cones[i]}})["value"]
                .get<bool>();
        const json now = value(cones[i], "position");
        const double dz = now[2].get<double>() - before[i][2].get<double>();
        const double dx = now[0].get<double>() - before[i][0].get<double>();
        if (wasKnocked) {
            ++knocked;
            EXPECT_GT(dz, 0.2) << "slid on up the lane, the way the car drove";
            EXPECT_LT(std::abs(dx), dz);
            const json tip = value(cones[i] + "/Tip", "position");
            EXPECT_GT(std::hypot(tip[0].get<double>() - now[0].get<double>(),
                                 tip[2].get<double>() - now[2].get<double>()),
                      0.2)
                << "its tip lies off its base";
        } else {
            EXPECT_EQ(now, before[i]) << "a cone not touched stays put";
        }
    }
    EXPECT_GE(knocked, 1);
    EXPECT_LT(knocked, static_cast<int>(cones.size()));
}

// --- The screens on different windows ------------------------------------------------------------

struct Window {
    int width;
    int height;
};

class ScreensFit : public Speedway, public testing::WithParamInterface<Window> {};

// Every screen, on its own, keeps its texts and controls inside the window, and no two
// controls a player could press lie on top of each other.
TEST_P(ScreensFit, WithNothingCutOffOrOverlapping) {
    const Window w = GetParam();
    startLevel(0);
    for (const char* screen : {"StartScreen", "GamePlayScreen", "PauseScreen", "CompleteScreen",
                               "FailScreen", "LoadingScreen"}) {
        SCOPED_TRACE(screen);
        ask({{"op", "call"}, {"target", "GameManager.ChangeScreen"}, {"arg", screen}});
        // A frame, so the on-screen driving controls show only the group of the mode in force.
        ask({{"op", "frames"}, {"count", 1}});
        const std::vector<platform::ui::UiNode> nodes =
            platform::ui::layoutUi(runtime->engine(), w.width, w.height);
        std::vector<const platform::ui::UiNode*> controls;
        for (const auto& node : nodes) {
            const bool shown = node.text != nullptr || node.image != nullptr ||
                               node.button != nullptr || node.toggle != nullptr;
            if (!shown || node.bounds.width <= 0 || node.bounds.height <= 0) {
                continue;
            }
            EXPECT_GE(node.bounds.x, 0) << node.object->name();
            EXPECT_GE(node.bounds.y, 0) << node.object->name();
            EXPECT_LE(node.bounds.x + node.bounds.width, static_cast<float>(w.width) + 0.5f)
                << node.object->name();
            EXPECT_LE(node.bounds.y + node.bounds.height, static_cast<float>(w.height) + 0.5f)
                << node.object->name();
            const bool pressable = node.button != nullptr || node.toggle != nullptr ||
                                   node.object->getComponent<platform::HoldButton>() != nullptr;
            if (pressable) {
                controls.push_back(&node);
            }
        }
        for (std::size_t a = 0; a < controls.size(); ++a) {
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const auto& p = controls[a]->bounds;
                const auto& q = controls[b]->bounds;
                const bool overlap = p.x < q.x + q.width && q.x < p.x + p.width &&
                                     p.y < q.y + q.height && q.y < p.y + p.height;
                EXPECT_FALSE(overlap)
                    << controls[a]->object->name() << " and " << controls[b]->object->name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensFit,
                         testing::Values(Window{1280, 720}, Window{800, 600}, Window{1920, 1080},
                                         Window{2560, 1080}, Window{1024, 768}, Window{720, 1280}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

// --- The car's state on screen ------------------------------------------------------------------

const char* const kHud = "/Canvas/GamePlayScreen/";

class DrivingDisplay : public Speedway {
  protected:
    ~DrivingDisplay() override { platform::inputState().lastDevice = platform::InputDevice::None; }
    json dash(const std::string& field) {
        return ask({{"op", "field"}, {"target", "VehicleDashboard." + field}})["value"];
    }
    json hints(const std::string& field) {
        return ask({{"op", "field"}, {"target", "FirstLevelHints." + field}})["value"];
    }
    bool selected(const std::string& gearButton) {
        return value(std::string(kHud) + "GearSelector/" + gearButton, "selected").get<bool>();
    }
    void device(const char* name) {
        ask({{"op", "device"}, {"device", name}});
        ask({{"op", "frames"}, {"count", 1}});
    }
};

// The engine control names the engine's state and can be pressed only while a press
// starts it: pressing it under way cannot put the car in neutral.
TEST_F(DrivingDisplay, EngineControlSaysItsStateAndNeverShiftsUnderWay) {
    const std::string button = std::string(kHud) + "EngineButton";
    startLevel(0);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(dash("engineShown"), "off");
    EXPECT_EQ(value(button, "label"), "Start engine");
    EXPECT_TRUE(value(button, "interactable").get<bool>());

    ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(dash("engineShown"), "starting");
    EXPECT_EQ(value(button, "label"), "Starting\u2026");
    EXPECT_FALSE(value(button, "interactable").get<bool>());
    // Starting puts the car in N, and the selector and the HUD say so.
    EXPECT_EQ(dash("gearShown"), "N");
    EXPECT_TRUE(selected("Neutral"));
    EXPECT_FALSE(selected("Drive"));
    EXPECT_EQ(value(std::string(kHud) + "Dash/Gear/Letter", "text"), "N");

    run(1.0);
    EXPECT_EQ(dash("engineShown"), "running");
    EXPECT_EQ(value(button, "label"), "Engine on");

    ask({{"op", "press"}, {"target", "VehicleController.GearDrive"}});
    ask({{"op", "input"}, {"throttle", 1}});
    run(2.0);
    EXPECT_EQ(dash("gearShown"), "D");
    EXPECT_TRUE(selected("Drive"));
    EXPECT_FALSE(selected("Neutral"));
    EXPECT_FALSE(selected("Reverse"));
    const int kmh = dash("speedShown").get<int>();
    EXPECT_GT(kmh, 5);
    EXPECT_EQ(kmh, static_cast<int>(std::lround(std::fabs(carField("speed")))));
    EXPECT_EQ(value(std::string(kHud) + "Dash/Speed", "text"), std::to_string(kmh) + " km/h");

    // A press on the engine control while driving is refused, and the gear stays D.
    const json refused = session->handle({{"op", "press"}, {"target", "GameManager.StartEngine"}});
    EXPECT_EQ(refused["ok"], false);
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(dash("gearShown"), "D");
    EXPECT_FALSE(
        ask({{"op", "field"}, {"target", "VehicleController.neutralGear"}})["value"].get<bool>());
}

// Throttle held in N for a second brings the hint; it stays until a gear is selected.
TEST_F(DrivingDisplay, ThrottleHeldInNeutralForASecondAsksForAGear) {
    const std::string hint = std::string(kHud) + "NeutralHint";
    startLevel(2);  // no first-level hints here
    pressStartAndEngine();
    ask({{"op", "input"}, {"throttle", 1}});
    run(0.9);
    EXPECT_FALSE(dash("neutralHintShown").get<bool>());
    EXPECT_FALSE(active(hint));
    run(0.2);
    EXPECT_TRUE(dash("neutralHintShown").get<bool>());
    EXPECT_TRUE(active(hint));
    ask({{"op", "input"}, {"throttle", 0}});
    run(0.5);
    EXPECT_TRUE(active(hint)) << "letting go has not told the player what to do";
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_FALSE(active(hint));
    // Short dabs in N do not add up to a held second.
    ask({{"op", "gear"}, {"gear", "N"}});
    for (int dab = 0; dab < 4; ++dab) {
        ask({{"op", "input"}, {"throttle", 1}});
        run(0.5);
        ask({{"op", "input"}, {"throttle", 0}});
        run(0.1);
    }
    EXPECT_FALSE(active(hint));
}

// Level 1 walks the player through its steps, each hint going as its step is done.
TEST_F(DrivingDisplay, FirstLevelHintsFollowTheStepsToTheWin) {
    const std::string panel = std::string(kHud) + "FirstLevelHint";
    startLevel(0);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    device("keyboard");
    EXPECT_EQ(hints("hintStep"), "startEngine");
    EXPECT_TRUE(active(panel));
    EXPECT_EQ(value(panel + "/Text", "text"), "Press E to start the engine.");
    device("pad");
    EXPECT_EQ(value(panel + "/Text", "text"), "Press Y to start the engine.");

    ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
    run(1.0);
    EXPECT_EQ(hints("hintStep"), "selectDrive");
    EXPECT_EQ(value(panel + "/Text", "text"), "Click D on the gear selector.");
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(hints("hintStep"), "driveToBay");

    const json bay = value("/EndPoint", "position");
    const json bayRotation = value("/EndPoint", "rotation");
    ask({{"op", "teleport"}, {"path", carPath(0)}, {"position", bay}, {"rotation", bayRotation}});
    run(0.2);
    EXPECT_EQ(hints("hintStep"), "selectNeutral");
    EXPECT_TRUE(hints("hintShown").get<bool>());
    ask({{"op", "gear"}, {"gear", "N"}});
    run(0.5);
    EXPECT_TRUE(
        ask({{"op", "field"}, {"target", "GameManager._levelCompleted"}})["value"].get<bool>());
    EXPECT_EQ(hints("hintStep"), "");
    EXPECT_FALSE(hints("hintShown").get<bool>());
}

// Moving in the bay asks to stop first; driving out again asks for the bay again.
TEST_F(DrivingDisplay, FirstLevelHintAsksToStopWhileTheCarRollsInTheBay) {
    startLevel(1);
    pressStartAndEngine();
    ask({{"op", "gear"}, {"gear", "D"}});
    const json bay = value("/EndPoint", "position");
    ask({{"op", "teleport"},
         {"path", carPath(0)},
         {"position", bay},
         {"rotation", value("/EndPoint", "rotation")}});
    ask({{"op", "input"}, {"throttle", 1}});
    run(0.6);
    EXPECT_GE(std::fabs(carField("speed")), 2.0);
    EXPECT_EQ(hints("hintStep"), "stop");
    run(3.0);
    ask({{"op", "input"}, {"throttle", 0}});
    EXPECT_EQ(hints("hintStep"), "driveToBay");
}

struct HintCase {
    int level;
    int progress;  // LevelCompletedByPlayer saved before the level opens
    bool shown;
};

class FirstLevelHintLevels : public DrivingDisplay, public testing::WithParamInterface<HintCase> {};

TEST_P(FirstLevelHintLevels, ShowOnlyOnTheFirstTwoLevelsUntilWon) {
    const HintCase& c = GetParam();
    ask({{"op", "prefs.set"}, {"key", "LevelCompletedByPlayer"}, {"int", c.progress}});
    startLevel(c.level);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_EQ(hints("hintShown").get<bool>(), c.shown);
    EXPECT_EQ(active(std::string(kHud) + "FirstLevelHint"), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevelHintLevels,
                         testing::Values(HintCase{0, 0, true}, HintCase{1, 1, true},
                                         HintCase{0, 1, false}, HintCase{1, 2, false},
                                         HintCase{2, 2, false}),
                         [](const auto& p) {
                             return "Level" + std::to_string(p.param.level + 1) + "Progress" +
                                    std::to_string(p.param.progress);
                         });

struct StripCase {
    const char* device;
    int mode;
    bool onScreen;      // pedals, steering and the control-mode card
    const char* strip;  // the hint strip shown instead, or ""
};

class ControlStrips : public DrivingDisplay, public testing::WithParamInterface<StripCase> {};

// Keys and pads get a hint strip; a mouse or touch, or a mode only a pointer can work,
// gets the on-screen controls.
TEST_P(ControlStrips, FollowTheDeviceUsedLast) {
    const StripCase& c = GetParam();
    startLevel(0);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    platform::setMobileControlMode(c.mode);
    device(c.device);
    const char* groups[] = {"Buttons", "Tilt", "Wheel", "Joystick"};
    EXPECT_EQ(active(std::string(kHud) + "DrivingControls/" + groups[c.mode]), c.onScreen);
    EXPECT_EQ(active(std::string(kHud) + "ControlsCard"), c.onScreen);
    EXPECT_EQ(active(std::string(kHud) + "GameControllerButtons"), c.onScreen);
    EXPECT_EQ(
        ask({{"op", "field"}, {"target", "VehicleTouchControls.onScreenControlsShown"}})["value"],
        c.onScreen);
    EXPECT_EQ(active(std::string(kHud) + "KeyStrip"), std::string(c.strip) == "KeyStrip");
    EXPECT_EQ(active(std::string(kHud) + "PadStrip"), std::string(c.strip) == "PadStrip");
    EXPECT_EQ(ask({{"op", "state"}})["inputDevice"], c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ControlStrips,
    testing::Values(StripCase{"none", 0, false, "KeyStrip"},
                    StripCase{"keyboard", 0, false, "KeyStrip"},
                    StripCase{"pad", 0, false, "PadStrip"}, StripCase{"mouse", 0, true, ""},
                    StripCase{"touch", 0, true, ""}, StripCase{"keyboard", 2, true, ""},
                    StripCase{"pad", 1, true, ""}),
    [](const auto& p) {
        return std::string(p.param.device) + "Mode" + std::to_string(p.param.mode);
    });

// After a player's click the on-screen controls come back.
TEST_F(DrivingDisplay, AClickBringsBackTheOnScreenControls) {
    startLevel(0);
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    device("keyboard");
    EXPECT_FALSE(active(std::string(kHud) + "DrivingControls/Buttons"));
    ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
    ask({{"op", "frames"}, {"count", 1}});
    EXPECT_TRUE(active(std::string(kHud) + "DrivingControls/Buttons"));
    EXPECT_FALSE(active(std::string(kHud) + "KeyStrip"));
}

// --- Menu and garage ----------------------------------------------------------------------------

// The sound buttons' colours say the state: the option in force is the selected one.
TEST_F(Speedway, SoundButtonsShowTheStateInForce) {
    const std::string card = "/Canvas/All_Screen/Setting_Screen/Sound_Card/";
    ask({{"op", "prefs.set"}, {"key", "FirstRun"}, {"int", 1}});
    ASSERT_EQ(ask({{"op", "start"}, {"scene", "Menu"}})["ok"], true);
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_TRUE(value(card + "SoundOnButton", "selected").get<bool>());
    EXPECT_FALSE(value(card + "SoundOffButton", "selected").get<bool>());
    ask({{"op", "call"}, {"target", "Menu.SoundOffButtonClicked"}});
    EXPECT_FALSE(value(card + "SoundOnButton", "selected").get<bool>());
    EXPECT_TRUE(value(card + "SoundOffButton", "selected").get<bool>());
    ask({{"op", "call"}, {"target", "Menu.SoundOnButtonClicked"}});
    EXPECT_TRUE(value(card + "SoundOnButton", "selected").get<bool>());
    EXPECT_FALSE(value(card + "SoundOffButton", "selected").get<bool>());
}

TEST_F(Speedway, SoundOffIsShownOffAtTheNextStart) {
    ask({{"op", "prefs.set"}, {"key", "FirstRun"}, {"int", 1}});
    ask({{"op", "prefs.set"}, {"key", "GlobalVolume"}, {"float", 0.0}});
    ASSERT_EQ(ask({{"op", "start"}, {"scene", "Menu"}})["ok"], true);
    ask({{"op", "frames"}, {"count", 2}});
    const std::string card = "/Canvas/All_Screen/Setting_Screen/Sound_Card/";
    EXPECT_FALSE(value(card + "SoundOnButton", "selected").get<bool>());
    EXPECT_TRUE(value(card + "SoundOffButton", "selected").get<bool>());
}

// The garage names the car on show, as the catalogue does.
TEST_F(Speedway, GarageNamesTheCarOnShow) {
    const std::string name = "/Canvas/Car_Selection_Screen/Top_Bar/Car_Name";
    ask({{"op", "prefs.set"}, {"key", "FirstRun"}, {"int", 1}});
    ASSERT_EQ(ask({{"op", "start"}, {"scene", "Cars"}})["ok"], true);
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(value(name, "text"), cars()[0].at("name"));
    ask({{"op", "call"}, {"target", "Cars.Next_CarSelection"}});
    EXPECT_EQ(value(name, "text"), cars()[1].at("name"));
    ask({{"op", "call"}, {"target", "Cars.Previous_CarSelection"}});
    ask({{"op", "call"}, {"target", "Cars.Previous_CarSelection"}});
    EXPECT_EQ(value(name, "text"), cars()[cars().size() - 1].at("name"));
}

}  // namespace

namespace {

// --- The bay in view and the parking aids, as the shipped scene plays them ----------------

// The level loaded afresh, as the restart button does, behind its start screen.
void restartLevel(const std::function<json(const json&)>& ask) {
    ask({{"op", "call"}, {"target", "GameManager.RestartLevel"}});
    ask({{"op", "frames"}, {"count", 4}});
}

TEST_F(Speedway, OpensOnTheBayAndTravelsToTheCarUnlessTheDriverActs) {
    startLevel(0);
    const json bay = value("/EndPoint", "position");
    auto cameraZ = [&] { return value("/Camera", "position")[2].get<double>(); };
    auto field = [&](const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    };
    EXPECT_EQ(field("CameraIntro.running"), true);
    EXPECT_NEAR(cameraZ(), bay[2].get<double>() + 3.6, 0.01) << "the start screen shows the bay";
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    run(0.5);
    EXPECT_NEAR(cameraZ(), bay[2].get<double>() + 3.6, 0.01);
    run(1.8);
    EXPECT_EQ(field("CameraIntro.running"), false);
    const double carZ = value(carPath(0), "position")[2].get<double>();
    EXPECT_NEAR(cameraZ(), carZ + 3.6, 0.05) << "on the car, framed below the header";

    // Starting the engine straight away skips the shot.
    restartLevel([&](const json& r) { return ask(r); });
    ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
    ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(field("CameraIntro.running"), false);
}

TEST_F(Speedway, PointsToTheBayWhileItIsOutOfSight) {
    startLevel(0);
    pressStartAndEngine();
    run(2.0);
    auto field = [&](const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    };
    ASSERT_EQ(field("CameraIntro.running"), false);
    EXPECT_EQ(field("BayPointer.shown"), true) << "level 1's bay lies beyond the top of the view";
    EXPECT_TRUE(active("/Canvas/GamePlayScreen/BayPointer/Pointer"));
    EXPECT_NEAR(field("BayPointer.distance").get<double>(), 28.0, 0.5);
    EXPECT_NEAR(field("BayPointer.direction").get<double>(), -90.0, 1.0) << "straight up";
    EXPECT_EQ(value("/Canvas/GamePlayScreen/BayPointer/Pointer/Distance", "text"), "28 m");

    // Brought next to the bay, the pointer goes.
    const json bay = value("/EndPoint", "position");
    ask({{"op", "teleport"},
         {"path", carPath(0)},
         {"position", {bay[0], 0, bay[2].get<double>() - 6.0}}});
    run(1.5);
    EXPECT_EQ(field("BayPointer.shown"), false);
    EXPECT_FALSE(active("/Canvas/GamePlayScreen/BayPointer/Pointer"));
}

TEST_F(Speedway, ParkingAidsAreOnByDefaultAndTheSwitchIsSaved) {
    startLevel(0);
    pressStartAndEngine();
    ask({{"op", "gear"}, {"gear", "D"}});
    ask({{"op", "frames"}, {"count", 2}});
    auto field = [&](const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    };
    EXPECT_EQ(field("ParkingAids.aidsOn"), true);
    EXPECT_EQ(field("ParkingGuides.shown"), true);
    EXPECT_EQ(value("/Canvas/GamePlayScreen/AidsButton/Caption", "text"), "Aids on");

    ask({{"op", "press"}, {"target", "ParkingAids.ToggleParkingAids"}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(field("ParkingGuides.shown"), false);
    EXPECT_EQ(field("ProximityBeep.aidsOn"), false);
    EXPECT_EQ(value("/Canvas/GamePlayScreen/AidsButton/Caption", "text"), "Aids off");
    EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", "ParkingAids"}})["int"], 0);

    restartLevel([&](const json& r) { return ask(r); });
    EXPECT_EQ(field("ParkingAids.aidsOn"), false) << "the next level keeps the choice";
}

TEST_F(Speedway, TheSensorBeepsFasterAsTheCarNearsAParkedCar) {
    startLevel(0);
    pressStartAndEngine();
    ask({{"op", "gear"}, {"gear", "D"}});
    auto field = [&](const std::string& target) {
        return ask({{"op", "field"}, {"target", target}})["value"];
    };
    // A parked car in a side row of level 1, and the player's car placed beside it.
    const std::string obstacle = levelPath(0) + "/Parked3";
    ASSERT_TRUE(active(obstacle));
    const json at = value(obstacle, "position");
    const double yaw = value(obstacle, "rotation")[1].get<double>();
    struct Gap {
        double metres;
        bool beeps;
    };
    double lastInterval = 10.0;
    for (const Gap gap : {Gap{3.0, false}, Gap{1.2, true}, Gap{0.4, true}}) {
        SCOPED_TRACE(gap.metres);
        // In line with it, nose to nose in the aisle: both cars are 4.3 m long and lie
        // along x in the side rows of level 1.
        const double x = at[0].get<double>();
        ask({{"op", "teleport"},
             {"path", carPath(0)},
             {"position", {x - std::copysign(4.3 + gap.metres, x), 0, at[2].get<double>()}},
             {"rotation", {0, yaw, 0}}});
        const int before = field("ProximityBeep.beeps").get<int>();
        run(1.5);
        EXPECT_NEAR(field("ProximityBeep.nearest").get<double>(), gap.metres, 0.05);
        EXPECT_EQ(field("ProximityBeep.beeping"), gap.beeps);
        EXPECT_EQ(field("ProximityBeep.beeps").get<int>() > before, gap.beeps);
        if (gap.beeps) {
            const double interval = field("ProximityBeep.interval").get<double>();
            EXPECT_LT(interval, lastInterval) << "nearer, faster";
            lastInterval = interval;
        }
    }
    ask({{"op", "gear"}, {"gear", "N"}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(field("ProximityBeep.beeping"), false) << "quiet in neutral";
}

}  // namespace
