#include "app/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "data/GameKeys.h"
#include "driving/GameManager.h"
#include "driving/LevelFail.h"
#include "driving/MovingObstacle.h"
#include "driving/ProximityBeep.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"

namespace kerbside {

using platform::Gear;
using platform::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Game seconds between the looks ahead at a moving obstacle's path while waiting.
constexpr float kLookAheadStep = 0.1f;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 ground(platform::Vec3 v) {
    return {v.x, v.z};
}
Vec2 normalised(Vec2 v) {
    const float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : Vec2{0, 0};
}

// A ground shape's bounds.
struct Box {
    Vec2 min;
    Vec2 max;
};

Box boxOf(const GroundShape& shape) {
    Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec2 p : shape.points) {
        b.min = {std::min(b.min.x, p.x - shape.radius), std::min(b.min.y, p.y - shape.radius)};
        b.max = {std::max(b.max.x, p.x + shape.radius), std::max(b.max.y, p.y + shape.radius)};
    }
    return b;
}

Box shifted(const Box& b, Vec2 shift) {
    return {b.min + shift, b.max + shift};
}

// Whether the boxes lie apart by more than `margin` along one axis, so that no two points of
// what they hold come within it. A centimetre more covers the rounding of the outlines'
// own gap, which is measured point by point.
bool farApart(const Box& a, const Box& b, float margin) {
    const float clear = std::max(margin, 0.0f) + 0.01f;
    return a.min.x - b.max.x > clear || b.min.x - a.max.x > clear || a.min.y - b.max.y > clear ||
           b.min.y - a.max.y > clear;
}

/// `value` with `digits` decimals, for messages.
std::string fixed(double value, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The name test and diagnostic messages give a level ("Level 3"); players never read it,
// so it stays English.
std::string diagnosticLabel(const std::string& number) {
    return "Level " + number;
}
std::string diagnosticLabel(int number) {
    return diagnosticLabel(std::to_string(number));
}

std::string labelFor(int index, const nlohmann::json& entry) {
    std::string label = diagnosticLabel(index + 1);
    const auto info = entry.find("info");
    if (info != entry.end() && info->is_object()) {
        if (const auto no = info->find("levelNo"); no != info->end() && no->is_string()) {
            label = diagnosticLabel(no->get<std::string>());
        }
        if (const auto title = info->find("levelTitle");
            title != info->end() && title->is_string()) {
            label += " " + title->get<std::string>();
        }
    }
    return label;
}

// What is wrong with one catalogue entry's route, or "" when it can be driven.
std::string parseRoute(const nlohmann::json& entry, LevelRoute& route) {
    const auto points = entry.find("waypoints");
    if (points == entry.end() || !points->is_array() || points->empty()) {
        return "it has no \"waypoints\" to drive";
    }
    for (const nlohmann::json& p : *points) {
        const bool pair = p.is_array() && (p.size() == 2 || p.size() == 3) && p[0].is_number() &&
                          p[1].is_number();
        if (!pair) {
            return "waypoint " + std::to_string(route.waypoints.size()) + " (" + p.dump() +
                   ") is not [x, z] or [x, z, \"D\", \"R\" or \"W\"]";
        }
        Waypoint w{{p[0].get<float>(), p[1].get<float>()}, Gear::Drive};
        if (p.size() == 3) {
            const std::string gear = p[2].is_string() ? p[2].get<std::string>() : p[2].dump();
            if (gear != "D" && gear != "R" && gear != "W") {
                return "waypoint " + std::to_string(route.waypoints.size()) + " is marked \"" +
                       gear + "\", not \"D\", \"R\" or \"W\"";
            }
            w.gear = gear == "R" ? Gear::Reverse : Gear::Drive;
            w.wait = gear == "W";
        }
        route.waypoints.push_back(w);
    }
    const auto park = entry.find("parkGear");
    const std::string gear = park == entry.end() ? "D"
                             : park->is_string() ? park->get<std::string>()
                                                 : park->dump();
    if (gear != "D" && gear != "R") {
        return "its \"parkGear\" is \"" + gear + "\", not \"D\" or \"R\"";
    }
    route.parkGear = gear == "R" ? Gear::Reverse : Gear::Drive;
    // The bay is entered in the park gear, whatever the last point says.
    route.waypoints.back().gear = route.parkGear;
    if (route.parkGear == Gear::Reverse && route.waypoints.size() < 2) {
        return "\"parkGear\": \"R\" needs a last leg of two waypoints to back along";
    }
    return "";
}

bool costsLife(const platform::GameObject& object) {
    for (const platform::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->getComponent<LevelFail>() != nullptr) {
            return true;
        }
    }
    return false;
}

bool partOf(const platform::GameObject& object, const platform::GameObject& root) {
    for (const platform::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

struct Clearance {
    float gap = -1.0f;  // -1: no obstacle
    const platform::GameObject* obstacle = nullptr;
};

// The least gap between the car's body and the colliders of the obstacles that cost life,
// frame after frame. The obstacles are found once a run (all the level layouts are built,
// the others inactive, and walking every collider of the scene each frame would cost more
// than the drive); an outline is worked out again only when its object has moved, and one
// whose bounds lie farther off than the nearest so far is not measured.
class ClearanceGauge {
  public:
    explicit ClearanceGauge(const platform::VehicleController& car) : car_(car) {
        for (const platform::Collider* collider :
             car.engine().findObjectsOfType<platform::Collider>()) {
            const platform::GameObject& object = collider->gameObject();
            if (!partOf(object, car.gameObject()) && costsLife(object)) {
                obstacles_.push_back({collider, 0, {}, {}, false, 0.0f});
            }
        }
    }

    Clearance measure() {
        Clearance least;
        const auto* own = car_.gameObject().getComponent<platform::BoxCollider>();
        if (own == nullptr) {
            return least;
        }
        const GroundShape carShape = groundShape(*own);
        const Box carBox = boxOf(carShape);
        // The gap to the obstacle whose bounds lie nearest bounds every gap that matters: an
        // obstacle whose bounds lie farther off than that (by more than a centimetre, beyond
        // any rounding) cannot be the nearest, so it is not measured.
        const Obstacle* nearestBounds = nullptr;
        float nearestApart = 0.0f;
        for (Obstacle& o : obstacles_) {
            o.measured = false;
            const platform::GameObject& object = o.collider->gameObject();
            if (!o.collider->enabled() || !object.activeInHierarchy()) {
                continue;
            }
            if (o.version != object.transformVersion()) {
                o.version = object.transformVersion();
                o.shape = groundShape(*o.collider);
                o.box = boxOf(o.shape);
            }
            o.measured = true;
            o.apart = apart(carBox, o.box);
            if (nearestBounds == nullptr || o.apart < nearestApart) {
                nearestBounds = &o;
                nearestApart = o.apart;
            }
        }
        const float bound =
            nearestBounds != nullptr ? gapBetween(carShape, nearestBounds->shape) : 0.0f;
        for (const Obstacle& o : obstacles_) {
            if (!o.measured || o.apart > bound + 0.01f) {
                continue;
            }
            const platform::GameObject& object = o.collider->gameObject();
            if (least.gap >= 0.0f && o.apart >= least.gap) {
                continue;
            }
            const float gap = gapBetween(carShape, o.shape);
            if (least.gap < 0.0f || gap < least.gap) {
                least = {gap, &object};
            }
        }
        return least;
    }

  private:
    struct Obstacle {
        const platform::Collider* collider;
        std::uint64_t version;  // of its object's transform when `shape` was worked out
        GroundShape shape;
        Box box;
        // This measure: whether it takes part, and how far its bounds lie from the car's.
        bool measured;
        float apart;
    };
    // The distance between two boxes (0 when they overlap): no gap between what they hold is
    // smaller.
    static float apart(const Box& a, const Box& b) {
        const float dx = std::max({0.0f, a.min.x - b.max.x, b.min.x - a.max.x});
        const float dz = std::max({0.0f, a.min.y - b.max.y, b.min.y - a.max.y});
        return std::sqrt(dx * dx + dz * dz);
    }

    const platform::VehicleController& car_;
    std::vector<Obstacle> obstacles_;
};

}  // namespace

namespace {

// One entry's route: its label and title for messages, its points and park gear.
LevelRoute routeOf(const nlohmann::json& entry, int index) {
    LevelRoute route;
    route.index = index;
    route.label = labelFor(index, entry);
    if (!entry.is_object()) {
        route.problem = "it is not a level entry (a JSON object)";
        return route;
    }
    if (const auto info = entry.find("info"); info != entry.end() && info->is_object()) {
        if (const auto title = info->find("levelTitle");
            title != info->end() && title->is_string()) {
            route.title = title->get<std::string>();
        }
    }
    route.problem = parseRoute(entry, route);
    return route;
}

}  // namespace

LevelRoute levelRouteOf(const std::string& entryText, int index) {
    return routeOf(nlohmann::json::parse(entryText, nullptr, false), index);
}

std::vector<LevelRoute> readLevelRoutes(const std::filesystem::path& contentDirectory) {
    const std::optional<std::string> text =
        platform::readWholeFile(contentDirectory / "catalogues" / "levels.json");
    if (!text) {
        throw std::runtime_error("catalogues/levels.json cannot be read");
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
        throw std::runtime_error("catalogues/levels.json is not JSON with an \"entries\" list");
    }
    std::vector<LevelRoute> routes;
    for (const nlohmann::json& entry : doc["entries"]) {
        routes.push_back(routeOf(entry, static_cast<int>(routes.size())));
    }
    return routes;
}

// --- Autopilot -------------------------------------------------------------------------------

Autopilot::Autopilot(LevelRoute route) : Autopilot(std::move(route), Settings{}) {}

Autopilot::Autopilot(LevelRoute route, Settings settings)
    : route_(std::move(route)), settings_(settings) {}

void Autopilot::setBayAxis(Vec2 axis) {
    if (axis.length() > 1e-6f) {
        bayAxis_ = normalised(axis);
    }
}

const char* Autopilot::phaseName(Phase phase) {
    switch (phase) {
        case Phase::WaitingForEngine:
            return "waiting for the engine";
        case Phase::Forward:
            return "driving forward";
        case Phase::Reverse:
            return "reversing";
        case Phase::Shifting:
            return "stopping to change direction";
        case Phase::Waiting:
            return "waiting for a clear road";
        case Phase::Stopping:
            return "stopping in the bay";
        case Phase::Parked:
            return "parked in neutral";
    }
    return "?";
}

std::vector<Autopilot::Leg> Autopilot::splitIntoLegs(const LevelRoute& route) {
    std::vector<Leg> legs;
    for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
        const Waypoint& w = route.waypoints[i];
        const bool backwards = w.gear == Gear::Reverse;
        if (legs.empty() || legs.back().backwards != backwards || legs.back().waitAtEnd) {
            Leg leg;
            leg.backwards = backwards;
            if (!legs.empty()) {
                // It sets off where the last one stopped.
                leg.points.push_back(legs.back().points.back());
            }
            legs.push_back(std::move(leg));
        }
        legs.back().points.push_back(w.point);
        // The last point is the bay, where the car stops anyway.
        legs.back().waitAtEnd = w.wait && i + 1 < route.waypoints.size();
    }
    return legs;
}

void Autopilot::beginLeg(std::size_t index) {
    legIndex_ = index;
    Leg leg = legs_[index];
    // Repeated points make zero-length segments with no direction.
    std::vector<Vec2> cleaned;
    for (const Vec2 p : leg.points) {
        if (cleaned.empty() || (p - cleaned.back()).length() > 0.01f) {
            cleaned.push_back(p);
        }
    }
    if (cleaned.size() < 2) {
        // A leg that goes nowhere: ten centimetres on, so it has a direction and ends at once.
        const Vec2 on = arrival_.length() > 0.0f ? arrival_ : Vec2{0, 1};
        cleaned.push_back(cleaned.front() + on * 0.1f);
    }
    leg.points = std::move(cleaned);
    leg.segment = 0;
    leg.runOn = normalised(leg.points.back() - leg.points[leg.points.size() - 2]);
    if (bayAxis_ && index + 1 == legs_.size()) {
        // Along the bay's axis, the way that continues the route's arrival.
        leg.runOn = dot(*bayAxis_, leg.runOn) >= 0.0f ? *bayAxis_ : *bayAxis_ * -1.0f;
    }
    if (index + 1 == legs_.size()) {
        arrival_ = leg.runOn;
    }
    leg_ = std::move(leg);
    phase_ = leg_.backwards ? Phase::Reverse : Phase::Forward;
}

void Autopilot::beginShuffle() {
    ++shuffles_;
    const Vec2 bay = route_.bay();
    const Vec2 out = bay - arrival_ * settings_.shuffleDistance;
    const bool backedIn = route_.parkGear == Gear::Reverse;
    Leg away;
    away.points = {bay, out};
    away.backwards = !backedIn;
    away.shuffle = true;
    Leg back;
    back.points = {out, bay};
    back.backwards = backedIn;
    back.shuffle = true;
    legs_ = {away, back};
    beginLeg(0);
}

float Autopilot::legLength() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < leg_.points.size(); ++i) {
        total += (leg_.points[i] - leg_.points[i - 1]).length();
    }
    return total;
}

float Autopilot::progressAlong(Vec2 point) {
    const std::size_t last = leg_.points.size() - 2;
    float before = 0.0f;
    for (std::size_t i = 0; i < leg_.segment; ++i) {
        before += (leg_.points[i + 1] - leg_.points[i]).length();
    }
    // Only the current segment and the next two are candidates: a route that doubles back
    // must not let the car skip to a later segment that happens to pass close by.
    float bestDistance = 1e30f;
    float bestAlong = before;
    std::size_t bestSegment = leg_.segment;
    float start = before;
    for (std::size_t i = leg_.segment; i <= std::min(last, leg_.segment + 2); ++i) {
        const Vec2 a = leg_.points[i];
        const Vec2 b = leg_.points[i + 1];
        const float length = (b - a).length();
        float t = dot(point - a, b - a) / (length * length);
        // The first segment reaches back before the leg's start (a car that sets off with
        // its tracked point behind it) and the last runs on past the leg's end.
        if (i != 0) {
            t = std::max(t, 0.0f);
        }
        if (i != last) {
            t = std::min(t, 1.0f);
        }
        const float d = (a + (b - a) * t - point).length();
        if (d < bestDistance - 1e-4f) {
            bestDistance = d;
            bestAlong = start + t * length;
            bestSegment = i;
        }
        start += length;
    }
    leg_.segment = bestSegment;
    return bestAlong;
}

Vec2 Autopilot::pointAt(float distance) const {
    float start = 0.0f;
    for (std::size_t i = 0; i + 1 < leg_.points.size(); ++i) {
        const Vec2 a = leg_.points[i];
        const Vec2 b = leg_.points[i + 1];
        const float length = (b - a).length();
        if (distance <= start + length) {
            return a + normalised(b - a) * (distance - start);
        }
        start += length;
    }
    // Past the end the leg runs on, so the target stays ahead while the car arrives.
    return leg_.points.back() + leg_.runOn * (distance - start);
}

float Autopilot::lookahead(float speed) const {
    const Settings& s = settings_;
    return std::clamp(s.lookaheadMin + s.lookaheadPerSpeed * std::fabs(speed), s.lookaheadMin,
                      s.lookaheadMax);
}

float Autopilot::targetSpeed(float along, float speed) const {
    const Settings& s = settings_;
    const float cruise = leg_.backwards ? s.reverseSpeed : s.cruiseSpeed;
    const float ahead = lookahead(speed);
    float target = cruise;
    // Corners ahead: each waypoint where the route turns is taken at a speed that falls
    // with the angle, and the car must be able to slow to it by the time the pursuit
    // starts to turn (a lookahead before the corner).
    float start = 0.0f;
    for (std::size_t i = 1; i + 1 < leg_.points.size(); ++i) {
        start += (leg_.points[i] - leg_.points[i - 1]).length();
        if (start < along) {
            continue;
        }
        const Vec2 in = normalised(leg_.points[i] - leg_.points[i - 1]);
        const Vec2 out = normalised(leg_.points[i + 1] - leg_.points[i]);
        const float angle = std::acos(std::clamp(dot(in, out), -1.0f, 1.0f));
        const float share = std::min(angle / (kPi * 0.5f), 2.0f);
        const float corner =
            share <= 1.0f ? cruise - (cruise - s.cornerSpeed) * share : s.cornerSpeed / share;
        const float toTurn = std::max(0.0f, start - along - ahead);
        target = std::min(target, std::sqrt(corner * corner + 2.0f * s.planningDecel * toTurn));
    }
    return target;
}

float Autopilot::pursuitSteer(const platform::VehicleController& car, Vec2 tracked, float along,
                              float speed) const {
    const Vec2 forward = normalised(ground(car.gameObject().forward()));
    const Vec2 right = normalised(ground(car.gameObject().right()));
    const Vec2 travel = leg_.backwards ? forward * -1.0f : forward;
    const Vec2 travelRight = leg_.backwards ? right * -1.0f : right;
    if (leg_.shuffle) {
        // Straightening up: steer by the heading alone. Forward the wheels turn towards the
        // bay's axis, backing up away from it, so both halves of a shuffle turn the car the
        // same way; following the line instead would undo on the way back what the way out
        // had gained.
        const Vec2 axis = dot(arrival_, forward) >= 0.0f ? arrival_ : arrival_ * -1.0f;
        const float error = std::atan2(dot(axis, right), dot(axis, forward)) * platform::kRadToDeg;
        const float steer = std::clamp(error / settings_.shuffleFullLockError, -1.0f, 1.0f);
        return leg_.backwards ? -steer : steer;
    }
    const Vec2 toTarget = pointAt(along + lookahead(speed)) - tracked;
    const float distance = std::max(toTarget.length(), 0.5f);
    const float alpha = std::atan2(dot(toTarget, travelRight), dot(toTarget, travel));
    // Pure pursuit: the arc from the rear axle through the target has curvature
    // 2 sin(alpha) / distance; a bicycle of this wheel base follows it at atan(k * L).
    const float curvature = 2.0f * std::sin(alpha) / distance;
    float angle = std::atan(curvature * car.wheelBase) * platform::kRadToDeg;
    // Backing up, front wheels turned right swing the rear to the left of the travel.
    if (leg_.backwards) {
        angle = -angle;
    }
    const float lock = std::max(car.currentSteerLock(), 1.0f);
    return std::clamp(angle / lock, -1.0f, 1.0f);
}

void Autopilot::holdSpeed(platform::VehicleController& car, float target, float speed,
                          float steer) {
    platform::VehicleInput input;
    input.steer = steer;
    const float travelSpeed = leg_.backwards ? -speed : speed;
    if (travelSpeed < -0.3f) {
        input.brake = 1.0f;  // rolling the wrong way: stop before driving on
    } else {
        const float pedal = settings_.speedGain * (target - travelSpeed);
        input.throttle = std::clamp(pedal, 0.0f, 1.0f);
        // A little over the target is left to the engine braking and the rolling
        // resistance; more than that is braked away.
        input.brake = pedal < -0.15f ? std::clamp(-pedal, 0.0f, 1.0f) : 0.0f;
    }
    car.setHeldInput(input);
}

bool Autopilot::wayAheadClear(const platform::VehicleController& car) const {
    if (legIndex_ + 1 >= legs_.size() || legs_[legIndex_ + 1].points.size() < 2) {
        return true;
    }
    const Vec2 from = legs_[legIndex_ + 1].points[0];
    const Vec2 to = legs_[legIndex_ + 1].points[1];
    const Vec2 along = normalised(to - from);
    const auto* body = car.gameObject().getComponent<platform::BoxCollider>();
    const platform::Vec3 size = body != nullptr ? body->size() : platform::Vec3{1.8f, 1, 4.3f};
    // The stretch the car's body sweeps: from its back at the mark to its front at the point.
    const Vec2 start = from - along * (size.z * 0.5f);
    const Vec2 end = to + along * (size.z * 0.5f);
    const Vec2 side = Vec2{along.y, -along.x} * (size.x * 0.5f);
    GroundShape stretch;
    stretch.points = {start - side, end - side, end + side, start + side};
    const float seconds =
        (to - from).length() / std::max(settings_.crossingSpeed, 0.1f) + settings_.crossingSlack;
    const Box stretchBox = boxOf(stretch);
    std::vector<GroundShape> shapes;
    std::vector<Box> boxes;
    GroundShape moved;
    for (const MovingObstacle* obstacle : car.engine().findObjectsOfType<MovingObstacle>()) {
        // Its colliders' outlines as they stand, moved to where it says it will be (turning
        // aside, a looping car's corners are within the margin).
        const platform::GameObject& object = obstacle->gameObject();
        const Vec2 now = ground(object.position());
        shapes.clear();
        boxes.clear();
        for (const platform::Collider* collider : object.getComponents<platform::Collider>()) {
            shapes.push_back(groundShape(*collider));
            boxes.push_back(boxOf(shapes.back()));
        }
        for (float t = 0.0f; t <= seconds; t += kLookAheadStep) {
            const Vec2 shift = ground(obstacle->positionAfter(t)) - now;
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                // Most of the path lies far from the stretch: an outline whose bounds stay
                // clear of it by more than the margin cannot come within the margin.
                if (farApart(shifted(boxes[i], shift), stretchBox, settings_.crossingMargin)) {
                    continue;
                }
                moved = shapes[i];
                for (Vec2& p : moved.points) {
                    p = p + shift;
                }
                if (gapBetween(moved, stretch) < settings_.crossingMargin) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Autopilot::drive(platform::VehicleController& car) {
    const Vec2 centre = ground(car.gameObject().position());
    const Vec2 forward = normalised(ground(car.gameObject().forward()));
    const Vec2 tracked = centre + forward * (car.wheelBase * settings_.trackingPoint);
    const float speed = car.forwardSpeed() / 3.6f;  // m/s, negative backwards
    distanceToBay_ = (route_.bay() - centre).length();
    closestToBay_ = std::min(closestToBay_, distanceToBay_);

    const auto stopHere = [&car] {
        platform::VehicleInput input;
        input.brake = 1.0f;
        car.setHeldInput(input);
    };
    const auto selectLegGear = [this, &car] {
        car.setGear(leg_.backwards ? Gear::Reverse : Gear::Drive);
    };

    switch (phase_) {
        case Phase::WaitingForEngine: {
            stopHere();
            if (car.engineRunning() && !route_.waypoints.empty()) {
                legs_ = splitIntoLegs(route_);
                // The route starts where the car is, so the first waypoint is approached
                // from the car rather than projected onto a segment the car is not on.
                legs_.front().points.insert(legs_.front().points.begin(), tracked);
                beginLeg(0);
                selectLegGear();
            }
            return;
        }
        case Phase::Forward:
        case Phase::Reverse: {
            const float along = progressAlong(tracked);
            // The car's centre is what must reach the leg's end: behind the tracked point
            // going forward, ahead of it backing up (the rear axle leads then).
            const float offset = settings_.trackingPoint * car.wheelBase;
            const float centreAlong = leg_.backwards ? along + offset : along - offset;
            const float remaining = legLength() - centreAlong;
            if (remaining <= settings_.arriveTolerance) {
                phase_ = legIndex_ + 1 < legs_.size() ? Phase::Shifting : Phase::Stopping;
                stopHere();
                return;
            }
            const float approach = std::max(settings_.approachSpeed,
                                            std::sqrt(2.0f * settings_.planningDecel *
                                                      (remaining - settings_.arriveTolerance)));
            const float target = std::min(targetSpeed(along, speed), approach);
            holdSpeed(car, target, speed, pursuitSteer(car, tracked, along, speed));
            return;
        }
        case Phase::Shifting: {
            stopHere();
            if (std::fabs(speed) < settings_.standstill) {
                if (leg_.waitAtEnd) {
                    phase_ = Phase::Waiting;
                    lastWaitCheck_ = car.engine().time();
                    return;
                }
                beginLeg(legIndex_ + 1);
                selectLegGear();
            }
            return;
        }
        case Phase::Waiting: {
            stopHere();
            const double now = car.engine().time();
            waited_ += now - lastWaitCheck_;
            lastWaitCheck_ = now;
            if (wayAheadClear(car)) {
                beginLeg(legIndex_ + 1);
                selectLegGear();
            }
            return;
        }
        case Phase::Stopping: {
            stopHere();
            if (std::fabs(speed) < settings_.standstill) {
                car.setGear(Gear::Neutral);
                phase_ = Phase::Parked;
                parkedSince_ = car.engine().time();
            }
            return;
        }
        case Phase::Parked:
            stopHere();
            // Still asked to drive a moment after stopping in neutral: the zone has not taken the
            // car, so it is askew or over a line.
            if (car.engine().time() - parkedSince_ > settings_.settleTime &&
                shuffles_ < settings_.maxShuffles && car.engineRunning()) {
                beginShuffle();
                selectLegGear();
            }
            return;
    }
}

// --- Playing a level ---------------------------------------------------------------------------

std::string activeScreen(const GameManager& manager) {
    std::string found;
    int shown = 0;
    for (const platform::GameObject* screen : manager.AllUiScreens) {
        if (screen != nullptr && screen->activeSelf()) {
            found = screen->name();
            ++shown;
        }
    }
    return shown == 1 ? found : "";
}

LevelRun playLevel(platform::Engine& engine, const LevelRoute& route, PlayOptions options) {
    LevelRun run;
    if (!route.problem.empty()) {
        run.failure = "its route cannot be driven: " + route.problem;
        return run;
    }
    platform::Prefs& prefs = engine.prefs();
    prefs.setInt(GameKeys::LastCarSelectedIndex, options.car);
    prefs.setInt(GameKeys::LastLevelSelectedIndex, route.index);
    if (!engine.loadSceneNow(options.scene)) {
        run.failure = "the driving scene \"" + options.scene + "\" does not load";
        return run;
    }
    engine.runFrame(options.frameSeconds);  // start(): the level is chosen, the start screen shows
    GameManager* manager = engine.findObjectOfType<GameManager>();
    if (manager == nullptr) {
        run.failure = "the driving scene has no GameManager";
        return run;
    }
    const platform::GameObject* levels = manager->All_Game_Levels;
    if (levels == nullptr || route.index >= levels->childCount()) {
        run.failure = "the driving scene has " +
                      std::to_string(levels != nullptr ? levels->childCount() : 0) +
                      " level layouts, so none for this catalogue entry";
        return run;
    }
    const platform::GameObject* layout = levels->child(route.index);
    const platform::GameObject* marker = layout->findChild("EndPoint");
    if (marker == nullptr) {
        run.failure = "its layout \"" + layout->name() +
                      "\" has no \"EndPoint\" child, so the bay never moves there";
        return run;
    }
    const Vec2 bay = ground(marker->position());
    const float routeMiss = (route.bay() - bay).length();
    if (routeMiss > 0.5f) {
        run.failure = "its route ends " + fixed(routeMiss, 2) +
                      " m from the bay centre, which is at x " + fixed(bay.x, 2) + ", z " +
                      fixed(bay.y, 2) + " (the last waypoint must be the bay centre)";
        return run;
    }
    if (activeScreen(*manager) != "StartScreen") {
        run.failure = "the level opens on \"" + activeScreen(*manager) + "\", not the start screen";
        return run;
    }

    manager->StartGame();
    manager->StartEngine();
    platform::VehicleController* car = manager->car();
    if (car == nullptr) {
        run.failure = "the driving scene has no player car";
        return run;
    }
    const double startTime = engine.time();
    const std::uint64_t startFrame = engine.frameCount();
    run.fuelAtStart = car->fuelTank;
    Autopilot pilot(route, options.autopilot);
    if (manager->EndPoint != nullptr) {
        pilot.setBayAxis(ground(manager->EndPoint->forward()));
    }
    std::string screen;
    const auto wallStart = std::chrono::steady_clock::now();
    ClearanceGauge gauge(*car);
    Clearance least;
    while (engine.time() - startTime < options.timeLimit) {
        pilot.drive(*car);
        engine.runFrame(options.frameSeconds);
        const Clearance now = gauge.measure();
        if (now.gap >= 0.0f && (least.gap < 0.0f || now.gap < least.gap)) {
            least = now;
            // By name at once: an object may be gone by the end of the run.
            run.closestObstacle = now.obstacle->name();
        }
        screen = activeScreen(*manager);
        if (screen != "GamePlayScreen") {
            break;
        }
    }
    run.leastClearance = least.gap;
    run.waitedSeconds = pilot.waitedSeconds();
    run.playWallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    run.seconds = engine.time() - startTime;
    run.frames = engine.frameCount() - startFrame;
    run.fuelLeft = car->fuelTank;
    run.fuelCapacity = car->fuelTankCapacity;
    run.playerLife = manager->playerLife;
    run.shuffles = pilot.shuffles();
    run.won = screen == "CompleteScreen";
    if (!run.won) {
        const Vec2 at = ground(car->gameObject().position());
        std::string why =
            screen == "GamePlayScreen"
                ? "not parked after " + fixed(options.timeLimit, 0) + " s of game time"
                : "the level ended on \"" + screen + "\" after " + fixed(run.seconds, 1) + " s";
        why += std::string(" while ") + Autopilot::phaseName(pilot.phase());
        why += "; the car is at x " + fixed(at.x, 2) + ", z " + fixed(at.y, 2) + ", " +
               fixed(pilot.distanceToBay(), 2) + " m from the bay centre (closest " +
               fixed(pilot.closestToBay(), 2) + " m); life " + fixed(run.playerLife, 2) +
               ", fuel " + fixed(run.fuelLeft, 1);
        run.failure = why;
    }
    return run;
}

}  // namespace kerbside
