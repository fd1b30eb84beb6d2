// The geometry behind the bay pointer and the parking sensor, on plain numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/BayPointer.h"
#include "driving/ProximityBeep.h"

namespace {

using platform::Vec2;

// The pointer's rotation is the negated angle, in degrees, of the ray from the rect's middle to
// the target. For (100, 50) the ray is (100, 122), which climbs 50.66 degrees, so -50.66 is
// expected even though a target in sight keeps its own position.
TEST(EdgePointer, SitsOnTheInnerEdgeTowardsTheTarget) {
    // 1280 x 720 with 144 under the header and a 64 margin: the inner rect runs x -576..576,
    // y -296..152, and pointers start from its middle, (0, -72).
    struct Case {
        const char* name;
        Vec2 target;
        bool offScreen;
        Vec2 position;
        float rotation;
    };
    // The nearest edge along the ray decides the position. For (-1000, 928) the ray is (-1000,
    // 1000): the top is 224 away and the side 576, so the top is met first, at (-224, 152).
    const Case cases[] = {
        {"in sight", {100, 50}, false, {100, 50}, -50.66f},
        {"under the header", {0, 250}, true, {0, 152}, -90.0f},
        {"far right", {2000, -72}, true, {576, -72}, 0.0f},
        {"far below", {0, -5000}, true, {0, -296}, 90.0f},
        {"up and left, the top edge first", {-1000, 928}, true, {-224, 152}, -135.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EdgePointer p = edgePointer(c.target, 1280, 720, 144, 64);
        EXPECT_EQ(p.offScreen, c.offScreen);
        EXPECT_NEAR(p.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(p.rotation, c.rotation, 0.01f);
    }
}

// The corners go round the box in order, so neighbours in the list share an edge.
GroundShape box(float cx, float cz, float hx, float hz) {
    return {{{cx - hx, cz - hz}, {cx + hx, cz - hz}, {cx + hx, cz + hz}, {cx - hx, cz + hz}}, 0.0f};
}

// One point with a radius; a gap to it is measured to the point and then shortened by r.
GroundShape circle(float cx, float cz, float r) {
    return {{{cx, cz}}, r};
}

TEST(GapBetween, MeasuresTheNearestGapAndZeroWhenTouching) {
    struct Case {
        const char* name;
        GroundShape a;
        GroundShape b;
        float gap;
    };
    // In the plus-sign case neither box has a corner inside the other, so testing corners alone
    // would miss the overlap.
    const Case cases[] = {
        {"boxes side by side", box(0, 0, 1, 2), box(3, 0, 1, 2), 1.0f},
        {"boxes corner to corner", box(0, 0, 1, 1), box(4, 5, 1, 1), std::sqrt(13.0f)},
        {"a box turned against a box",
         box(0, 0, 1, 1),
         {{{3, 0}, {4, 1}, {5, 0}, {4, -1}}, 0.0f},
         2.0f},
        {"boxes overlapping", box(0, 0, 1, 1), box(0.5f, 0.5f, 1, 1), 0.0f},
        {"a box round another", box(0, 0, 5, 5), box(0, 0, 1, 1), 0.0f},
        {"boxes crossed like a plus sign", box(0, 0, 3, 0.25f), box(0, 0, 0.9f, 7), 0.0f},
        {"boxes side by side in a row", box(0, 0, 0.9f, 2), box(2.8f, 0, 0.9f, 2), 1.0f},
        {"box and circle", box(0, 0, 1, 1), circle(0, 4, 1), 2.0f},
        {"circle and box", circle(0, 4, 1), box(0, 0, 1, 1), 2.0f},
        {"two circles", circle(0, 0, 1), circle(5, 0, 1.5f), 2.5f},
        {"circle inside a box", box(0, 0, 3, 3), circle(0, 0, 1), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(gapBetween(c.a, c.b), c.gap, 1e-4f);
    }
    // A shape without points is infinitely far away, so it can never count as the nearest.
    EXPECT_TRUE(std::isinf(gapBetween(GroundShape{}, box(0, 0, 1, 1)))) << "no shape, no gap";
}

}  // namespace
