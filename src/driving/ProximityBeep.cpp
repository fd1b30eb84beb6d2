#include "driving/ProximityBeep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/LevelFail.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/SoundService.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace {

using platform::Vec2;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The square of the distance from p to the segment ab: the nearest of several is found
// before its one square root is taken (the root keeps the order of what it is taken of).
float squaredToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t =
        lengthSquared > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec2 d = p - (a + ab * t);
    return d.x * d.x + d.y * d.y;
}

// The index after i around a polygon of n corners.
std::size_t nextCorner(std::size_t i, std::size_t n) {
    return i + 1 == n ? 0 : i + 1;
}

bool inside(Vec2 p, const std::vector<Vec2>& polygon) {
    if (polygon.size() < 3) {
        return false;
    }
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const float c = cross(polygon[nextCorner(i, polygon.size())] - polygon[i], p - polygon[i]);
        positive = positive || c > 0.0f;
        negative = negative || c < 0.0f;
    }
    return !(positive && negative);
}

// Whether segments ab and cd cross each other properly. Touching and lying along one line
// are left to the corner distances, which measure those as they are.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const auto apart = [](float p, float q) {
        return (p < 0.0f && q > 0.0f) || (p > 0.0f && q < 0.0f);
    };
    return apart(cross(b - a, c - a), cross(b - a, d - a)) &&
           apart(cross(d - c, a - c), cross(d - c, b - c));
}

bool outlinesCross(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (segmentsCross(a[i], a[nextCorner(i, a.size())], b[j], b[nextCorner(j, b.size())])) {
                return true;
            }
        }
    }
    return false;
}

float pointToPolygon(Vec2 p, const std::vector<Vec2>& polygon) {
    if (inside(p, polygon)) {
        return 0.0f;
    }
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        best =
            std::min(best, squaredToSegment(p, polygon[i], polygon[nextCorner(i, polygon.size())]));
    }
    return std::sqrt(best);
}

// Obstacles farther than this from the car are not measured: the sensor beeps within
// metres, and the scene holds every level's layout.
constexpr float kMeasuredReach = 10.0f;

struct Bounds {
    Vec2 min;
    Vec2 max;
};

Bounds boundsOf(const GroundShape& shape) {
    Bounds b{{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
             {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}};
    for (const Vec2 p : shape.points) {
        b.min = {std::min(b.min.x, p.x - shape.radius), std::min(b.min.y, p.y - shape.radius)};
        b.max = {std::max(b.max.x, p.x + shape.radius), std::max(b.max.y, p.y + shape.radius)};
    }
    return b;
}

bool within(const Bounds& a, const Bounds& b, float reach) {
    return a.min.x - reach <= b.max.x && b.min.x <= a.max.x + reach && a.min.y - reach <= b.max.y &&
           b.min.y <= a.max.y + reach;
}

// Whether the collider's outline lies farther than `reach` beyond `near` for certain: every
// corner of its outline is within its measures (scaled) of its centre, so one point tells
// what would take the whole outline. A centimetre more covers the rounding of the outline's
// own corners.
bool certainlyOutOfReach(const platform::Collider& collider, const Bounds& near, float reach) {
    const platform::GameObject& object = collider.gameObject();
    const platform::Vec3 scale = object.lossyScale();
    float extent = 0.0f;
    if (const platform::CircleCollider* circle = collider.asCircle()) {
        extent = circle->radius() * std::fabs(scale.x);
    } else if (const platform::BoxCollider* box = collider.asBox()) {
        extent = std::hypot(box->size().x * 0.5f * scale.x, box->size().z * 0.5f * scale.z);
    } else {
        return false;
    }
    if (!std::isfinite(extent)) {
        return false;
    }
    const platform::Vec3 c = object.transformPoint(collider.center());
    const float margin = extent + 0.01f;
    const Bounds around{{c.x - margin, c.z - margin}, {c.x + margin, c.z + margin}};
    return !within(near, around, reach);
}

bool partOf(const platform::GameObject& object, const platform::GameObject& root) {
    for (const platform::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

bool costsLife(const platform::GameObject& object) {
    for (const platform::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->getComponent<LevelFail>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

GroundShape groundShape(const platform::Collider& collider) {
    const platform::GameObject& object = collider.gameObject();
    const platform::Vec3 c = collider.center();
    // The object's transformPoint(), with its pose and scale looked up once for every corner.
    const platform::Vec3 origin = object.position();
    const platform::Quat turn = object.rotation();
    const platform::Vec3 scale = object.lossyScale();
    const auto transformPoint = [&](platform::Vec3 local) {
        return origin + turn * platform::Vec3::scale(scale, local);
    };
    GroundShape shape;
    if (const platform::CircleCollider* circle = collider.asCircle()) {
        const platform::Vec3 centre = transformPoint(c);
        const platform::Vec3 edge = transformPoint({c.x + 1.0f, c.y, c.z});
        shape.points.push_back({centre.x, centre.z});
        shape.radius = circle->radius() * std::hypot(edge.x - centre.x, edge.z - centre.z);
        return shape;
    }
    if (const platform::BoxCollider* box = collider.asBox()) {
        const float hx = box->size().x * 0.5f;
        const float hz = box->size().z * 0.5f;
        for (const Vec2 corner : {Vec2{-hx, -hz}, Vec2{hx, -hz}, Vec2{hx, hz}, Vec2{-hx, hz}}) {
            const platform::Vec3 p = transformPoint({c.x + corner.x, c.y, c.z + corner.y});
            shape.points.push_back({p.x, p.z});
        }
    }
    return shape;
}

float gapBetween(const GroundShape& a, const GroundShape& b) {
    if (a.points.empty() || b.points.empty()) {
        return std::numeric_limits<float>::infinity();
    }
    const bool aCircle = a.radius > 0.0f;
    const bool bCircle = b.radius > 0.0f;
    float gap = 0.0f;
    if (aCircle && bCircle) {
        gap = (a.points[0] - b.points[0]).length() - a.radius - b.radius;
    } else if (aCircle || bCircle) {
        const GroundShape& circle = aCircle ? a : b;
        const GroundShape& polygon = aCircle ? b : a;
        gap = pointToPolygon(circle.points[0], polygon.points) - circle.radius;
    } else {
        // Convex outlines: apart, the gap is the nearest corner to the other's edges. Two
        // that lie across each other (a plus sign) have no corner inside the other, so
        // crossing edges are looked for first, where their bounds overlap.
        if (within(boundsOf(a), boundsOf(b), 0.0f) && outlinesCross(a.points, b.points)) {
            return 0.0f;
        }
        gap = std::numeric_limits<float>::infinity();
        for (const Vec2 p : a.points) {
            gap = std::min(gap, pointToPolygon(p, b.points));
        }
        for (const Vec2 p : b.points) {
            gap = std::min(gap, pointToPolygon(p, a.points));
        }
    }
    return std::max(gap, 0.0f);
}

float ProximityBeep::nearestObstacle(const platform::VehicleController& car) const {
    const platform::GameObject& carObject = car.gameObject();
    const auto* own = carObject.getComponent<platform::BoxCollider>();
    if (own == nullptr) {
        return -1.0f;
    }
    const GroundShape carShape = groundShape(*own);
    const Bounds carBounds = boundsOf(carShape);
    float best = std::numeric_limits<float>::infinity();
    engine().forEachObjectOfType<platform::Collider>([&](const platform::Collider& collider) {
        const platform::GameObject& object = collider.gameObject();
        if (!collider.enabled() || partOf(object, carObject) ||
            (collider.isTrigger() && !costsLife(object)) ||
            certainlyOutOfReach(collider, carBounds, kMeasuredReach)) {
            return;
        }
        const GroundShape shape = groundShape(collider);
        if (!shape.points.empty() && within(carBounds, boundsOf(shape), kMeasuredReach)) {
            best = std::min(best, gapBetween(carShape, shape));
        }
    });
    return std::isfinite(best) ? best : -1.0f;
}

void ProximityBeep::update() {
    const platform::VehicleController* car =
        _VehicleRegistry != nullptr ? _VehicleRegistry->activePlayerVehicle() : nullptr;
    const bool moving = car != nullptr && car->engineRunning() &&
                        car->gear() != platform::Gear::Neutral &&
                        std::fabs(car->forwardSpeed()) < maxSpeed;
    // Measuring walks every collider of the scene: only while the sensor could sound.
    nearest = aidsOn && moving ? nearestObstacle(*car) : -1.0f;
    const bool wasBeeping = beeping;
    beeping = aidsOn && moving && nearest >= 0.0f && nearest <= range;
    if (!beeping) {
        interval = 0.0f;
        return;
    }
    const float closeness = range > 0.0f ? std::clamp(nearest / range, 0.0f, 1.0f) : 0.0f;
    interval = fastestInterval + (slowestInterval - fastestInterval) * closeness;
    sinceBeep_ += engine().deltaTime();
    // The first beep comes at once; the next when the current interval has passed.
    if (!wasBeeping || sinceBeep_ >= interval) {
        sinceBeep_ = 0.0f;
        ++beeps;
        if (beepClip != nullptr) {
            engine().sound().playEffect(beepClip, std::clamp(volume, 0.0f, 1.0f), false);
        }
    }
}
