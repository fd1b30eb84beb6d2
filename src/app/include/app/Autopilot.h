#pragma once
// The autopilot: a driver that follows a level's authored route into its bay, through the
// real driving model and physics, the way a careful player would. Tests use it to prove
// that every level can be won and benchmarks to drive the real content; it only ever holds
// inputs and selects gears on the car, so whatever it wins a player can win too.
//
// Routes come from the levels catalogue: each entry's "waypoints" (ground points [x, z] from
// the start to the bay centre; [x, z, "R"] is a point reached backing up, [x, z, "D"] one
// reached driving forward, [x, z, "W"] one reached forward where the car waits for a clear
// road, and a plain point is reached forward) and "parkGear" ("D": nose first, "R": backed
// in, so the last point is reached backing up whatever it says).
//
// Driving:
//   steering  pure pursuit. The rear axle (the point whose motion follows the car's
//             heading, so the geometry is exact) chases a target a lookahead ahead along
//             the route; the arc through both gives the front wheels' angle, mirrored when
//             backing up. Each leg runs on past its end so the target never collapses onto
//             the car as it arrives.
//   speed     a target that is the least of a cruise speed, what still lets the car slow
//             for each corner ahead and what lets it stop at the end of the leg; throttle
//             and brake follow the error to it.
//   legs      the route splits where the direction changes: the car stops on the last
//             point of a leg, selects the other gear and sets off along the next leg, which
//             starts at that point. With "parkGear": "R" and no marked points the car
//             drives to the last point but one and backs along the last leg. The points
//             are where the car's centre passes; following them with the rear axle cuts
//             corners a little, which the routes leave room for.
//   parking   given the bay's axis, the last leg runs on past the bay centre along that
//             axis, so the car straightens up in the bay even where the route arrives at
//             an angle. Once the car's centre reaches the bay centre it brakes to a
//             standstill and selects neutral, which is what the parking zone waits for.
//   waiting   at a point marked "W" the car stops and holds the brake until the stretch
//             to the next point is clear: no moving obstacle (driving/MovingObstacle.h)
//             comes within the car's half width and a margin of that stretch over the time
//             the car takes to drive it, judged from where each obstacle says it will be.
//   shuffle   if the zone has not taken the car a moment after it stopped (parked askew,
//             a wheel over the line), the car pulls out of the bay a little and comes
//             back in, steering by its heading so both halves turn it towards the bay's
//             axis, as a player straightens up; a few times at most.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/VehicleController.h"

class GameManager;

namespace platform {
class Engine;
}

namespace kerbside {

struct Waypoint {
    platform::Vec2 point;  ///< ground x, z
    /// How the car reaches it: Drive forward, Reverse backing up.
    platform::Gear gear = platform::Gear::Drive;
    /// Marked "W": the car stops here and waits until the way to the next point is clear.
    bool wait = false;
};

/// One level's route, as the levels catalogue authors it.
struct LevelRoute {
    int index = 0;
    /// "Level 01 First Bay": what test and diagnostic messages call the level (never shown
    /// to a player, so not translated).
    std::string label;
    /// The entry's "levelTitle" ("First Bay"), or "" without one.
    std::string title;
    /// From the start to the bay centre; the last one is reached in parkGear.
    std::vector<Waypoint> waypoints;
    /// Drive (nose first) or Reverse (backed in).
    platform::Gear parkGear = platform::Gear::Drive;
    /// Empty, or what is wrong with the entry's route (then there is nothing to drive).
    std::string problem;
    /// The bay centre: the last waypoint.
    platform::Vec2 bay() const {
        return waypoints.empty() ? platform::Vec2{} : waypoints.back().point;
    }
};

/// Every entry of content/catalogues/levels.json under `contentDirectory`, in order. An
/// entry whose route is missing or malformed (no waypoints, a point that is not [x, z] or
/// [x, z, "D"|"R"|"W"], a park gear other than "D" or "R", "R" with one point) comes back with
/// `problem` saying so. Throws std::runtime_error when the file cannot be read as a list.
std::vector<LevelRoute> readLevelRoutes(const std::filesystem::path& contentDirectory);

/// The route of one level entry (the JSON text of a catalogue entry or a level file), as
/// readLevelRoutes reads each entry; `problem` says what is wrong with it, if anything.
LevelRoute levelRouteOf(const std::string& entryText, int index);

class Autopilot {
  public:
    struct Settings {
        float cruiseSpeed = 8.0f;         ///< m/s on open stretches
        float reverseSpeed = 2.2f;        ///< m/s backing into a bay
        float cornerSpeed = 3.0f;         ///< m/s through a right-angle corner
        float approachSpeed = 0.8f;       ///< m/s crawling the last metre
        float planningDecel = 2.5f;       ///< m/s^2 the speed plan assumes for slowing
        float lookaheadMin = 3.0f;        ///< m
        float lookaheadPerSpeed = 0.45f;  ///< s: extra lookahead per m/s
        float lookaheadMax = 7.0f;        ///< m
        float speedGain = 0.6f;           ///< pedal per m/s of speed error
        float arriveTolerance = 0.15f;    ///< m short of the bay centre that counts as there
        float standstill = 0.05f;         ///< m/s below which the car counts as stopped
        /// The point of the car that follows the route, in wheel bases ahead of its centre
        /// (-0.5: the rear axle).
        float trackingPoint = -0.5f;
        float settleTime = 0.5f;            ///< game s parked without a win before a shuffle
        float shuffleDistance = 1.2f;       ///< m pulled out along the bay's axis
        float shuffleFullLockError = 8.0f;  ///< degrees askew that a shuffle meets with full lock
        int maxShuffles = 4;
        /// m/s the car is taken to average from a wait mark to the next point, which sets
        /// how long that stretch must stay clear.
        float crossingSpeed = 2.5f;
        float crossingSlack = 1.0f;   ///< s added to that time
        float crossingMargin = 0.6f;  ///< m kept between the car's sides and an obstacle
    };

    enum class Phase {
        WaitingForEngine,  ///< the engine is starting: nothing to do yet
        Forward,           ///< in D along a leg
        Reverse,           ///< in R along a leg
        Shifting,          ///< braking to a standstill at the end of a leg, to change gear
        Waiting,           ///< stopped at a wait mark until the way ahead is clear
        Stopping,          ///< at the bay centre, braking to a standstill
        Parked,            ///< stopped in neutral: the zone's turn
    };

    explicit Autopilot(LevelRoute route);
    Autopilot(LevelRoute route, Settings settings);

    /// The bay's long axis on the ground (either way along it), for the final approach.
    void setBayAxis(platform::Vec2 axis);

    /// One frame's decision: reads the car's pose and speed, then sets its held input and
    /// gear. Call it once per frame before the frame runs. The car's engine must have been
    /// asked to start (GameManager::StartEngine); until it runs this holds the brake.
    void drive(platform::VehicleController& car);

    Phase phase() const { return phase_; }
    /// The leg being driven (0 first), of legCount().
    std::size_t leg() const { return legIndex_; }
    std::size_t legCount() const { return legs_.size(); }
    /// Straightening shuffles started so far.
    int shuffles() const { return shuffles_; }
    /// Game seconds spent at wait marks so far.
    double waitedSeconds() const { return waited_; }
    static const char* phaseName(Phase phase);
    const LevelRoute& route() const { return route_; }
    /// Distance from the car's centre to the bay centre at the last decision, metres.
    float distanceToBay() const { return distanceToBay_; }
    /// The smallest such distance seen so far.
    float closestToBay() const { return closestToBay_; }

  private:
    struct Leg {
        std::vector<platform::Vec2> points;  // the polyline the tracked point follows
        bool backwards = false;
        std::size_t segment = 0;  // the segment the tracked point was last on
        // Beyond its end the leg runs on in this direction (its last segment's, or the
        // bay's axis on the last leg).
        platform::Vec2 runOn;
        bool shuffle = false;    // a straightening shuffle: steers by the heading alone
        bool waitAtEnd = false;  // its last point is a wait mark
    };
    /// The legs of the route: runs of waypoints reached in one direction, each starting at
    /// the last point of the one before.
    static std::vector<Leg> splitIntoLegs(const LevelRoute& route);
    void beginLeg(std::size_t index);
    /// Out along the bay's axis and back in: two legs on the axis line.
    void beginShuffle();
    /// Moves leg_.segment on and returns the distance along the leg of `point`'s projection.
    float progressAlong(platform::Vec2 point);
    float legLength() const;
    platform::Vec2 pointAt(float distance) const;
    float lookahead(float speed) const;
    float targetSpeed(float along, float speed) const;
    float pursuitSteer(const platform::VehicleController& car, platform::Vec2 tracked, float along,
                       float speed) const;
    void holdSpeed(platform::VehicleController& car, float target, float speed, float steer);
    /// Whether no moving obstacle will come near the stretch from the end of this leg to
    /// the next point while the car drives it.
    bool wayAheadClear(const platform::VehicleController& car) const;

    LevelRoute route_;
    Settings settings_;
    Phase phase_ = Phase::WaitingForEngine;
    std::vector<Leg> legs_;
    std::size_t legIndex_ = 0;
    Leg leg_;
    std::optional<platform::Vec2> bayAxis_;
    platform::Vec2 arrival_;  // the travel direction into the bay on the last leg
    double parkedSince_ = 0.0;
    int shuffles_ = 0;
    double waited_ = 0.0;
    double lastWaitCheck_ = 0.0;
    float distanceToBay_ = 0.0f;
    float closestToBay_ = 1e9f;
};

/// How one level went under the autopilot.
struct LevelRun {
    bool won = false;
    /// Game time from the start button to the completed screen (or to giving up), seconds.
    double seconds = 0.0;
    /// The tank when the start button is pressed, and its capacity at the end (the game
    /// raises both by the car's fuel rating a few seconds in).
    float fuelAtStart = 0.0f;
    float fuelCapacity = 0.0f;
    float fuelLeft = 0.0f;
    float playerLife = 0.0f;
    std::uint64_t frames = 0;
    /// Wall-clock seconds of that play, the scene load before it left out (for the
    /// benchmarks' simulation speed).
    double playWallSeconds = 0.0;
    /// Straightening shuffles the autopilot needed in the bay.
    int shuffles = 0;
    /// Game seconds it stood at wait marks for a clear road.
    double waitedSeconds = 0.0;
    /// The least gap on the ground, metres, between the car's body and any collider of an
    /// obstacle that costs life, over every frame from the start button to the win (the
    /// bay's neighbours included); -1 when the level has no such obstacle.
    float leastClearance = -1.0f;
    /// The object of the obstacle that came that close ("" when none).
    std::string closestObstacle;
    /// Empty when won; otherwise a sentence saying what went wrong.
    std::string failure;
};

struct PlayOptions {
    /// Unscaled seconds per frame: a few physics steps a frame keeps runs quick without
    /// letting the driver react too late.
    float frameSeconds = 0.04f;
    /// Game seconds after the start button before the run counts as lost.
    double timeLimit = 120.0;
    Autopilot::Settings autopilot;
    /// The car to drive, by its index in the cars catalogue.
    int car = 0;
    /// The driving scene to play the level in (the editor's check uses its test-drive
    /// scene, which holds the one level).
    std::string scene = "Speedway";
};

/// The screen the driving scene shows ("StartScreen", "CompleteScreen", ...), or "" when
/// it shows none or several, or there is no driving scene.
std::string activeScreen(const GameManager& manager);

/// Plays one level as a player would: saves the level and the car, loads "Speedway",
/// presses start, starts the engine and lets the autopilot drive until the completed
/// screen, another outcome or the time limit. The engine must have the game's content
/// set up (kerbside::setupGame). Never moves the car or touches its fuel.
LevelRun playLevel(platform::Engine& engine, const LevelRoute& route, PlayOptions options = {});

}  // namespace kerbside
