// The row walk of the software rasteriser (SoftEdges.h) must find exactly the pixels SDL's
// rasteriser fills, each once, however the triangle lies: those whose centres lie inside
// the triangle under the top-left fill rule. A pixel more or less along an edge is a seam
// in every shape. And the quotients it and the interpolation take with one multiply must be
// the true ones over the range they claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SoftEdges.h"

namespace {

namespace desk = platform::desktop;
namespace edges = platform::desktop::edges;

using Pixel = std::pair<int, int>;  // x, y

// The pixels of `clip` whose centres lie inside the triangle, from its corners alone: pixel
// (x, y) has its centre at (2x + 1, 2y + 1) in half pixels, and a centre exactly on an edge
// counts only when that edge is a top edge (level, the triangle below it) or a left edge
// (the triangle on its right), so that triangles sharing an edge share none of its pixels.
std::set<Pixel> insideTriangle(const desk::SoftVertex (&v)[3], const desk::PixelBox& clip) {
    std::set<Pixel> out;
    for (int y = clip.y0; y < clip.y1; ++y) {
        for (int x = clip.x0; x < clip.x1; ++x) {
            const std::int64_t px = 2 * x + 1;
            const std::int64_t py = 2 * y + 1;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const desk::SoftVertex& a = v[i];
                const desk::SoftVertex& b = v[(i + 1) % 3];
                const desk::SoftVertex& c = v[(i + 2) % 3];
                // The side of the line a-b the centre and the third corner lie on.
                const std::int64_t ex = b.x - a.x;
                const std::int64_t ey = b.y - a.y;
                const std::int64_t centre = ex * (py - a.y) - ey * (px - a.x);
                const std::int64_t corner = ex * (c.y - a.y) - ey * (c.x - a.x);
                const bool sameSide = corner > 0 ? centre > 0 : centre < 0;
                // One step right changes the side by -ey: the triangle is on a left edge's right.
                const bool left = ey != 0 && (corner > 0 ? ey < 0 : ey > 0);
                const bool top = ey == 0 && c.y > a.y;
                inside = inside && (sameSide || (centre == 0 && (top || left)));
            }
            if (inside) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// Every pixel run the walk reports, as pixels of the frame; counts visits in `visits`.
std::set<Pixel> walked(const desk::SoftVertex (&v)[3], const desk::PixelBox& clip, int& visits) {
    std::set<Pixel> out;
    edges::Edges e;
    if (!e.setup(v, clip)) {
        return out;
    }
    edges::eachSpan(e, nullptr, 0, [&](int y, int first, int last) {
        for (int x = first; x <= last; ++x) {
            out.insert({e.box.x0 + x, y});
            ++visits;
        }
    });
    return out;
}

struct WalkCase {
    const char* name;
    desk::SoftVertex v[3];  // positions in half pixels
    desk::PixelBox clip;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

desk::SoftVertex at(int x, int y) {
    desk::SoftVertex v;
    v.x = x;
    v.y = y;
    return v;
}

class SoftEdgesWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(SoftEdgesWalk, FindsEachPixelWhoseCentreIsInsideOnce) {
    const WalkCase& c = GetParam();
    edges::Edges e;
    ASSERT_TRUE(e.setup(c.v, c.clip)) << "the case is a triangle reaching the clip";
    const std::set<Pixel> expected = insideTriangle(c.v, c.clip);
    int visits = 0;
    const std::set<Pixel> found = walked(c.v, c.clip, visits);
    EXPECT_FALSE(expected.empty()) << "the case covers nothing to compare";
    EXPECT_EQ(found, expected);
    EXPECT_EQ(visits, static_cast<int>(found.size())) << "a pixel was visited twice";
}

constexpr desk::PixelBox kFrame{0, 0, 160, 120};
constexpr desk::PixelBox kBand{0, 32, 160, 64};
// Corners so far out (2^27 half pixels) that the bounds' numerators pass 2^50, and the
// rows are stepped by quotient and remainder instead.
constexpr int kFar = 1 << 27;

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftEdgesWalk,
    ::testing::Values(
        WalkCase{"MiddleCornerOnTheRight", {at(20, 10), at(300, 120), at(40, 230)}, kFrame},
        WalkCase{"MiddleCornerOnTheLeft", {at(280, 10), at(30, 130), at(250, 235)}, kFrame},
        WalkCase{"OtherWinding", {at(20, 10), at(40, 230), at(300, 120)}, kFrame},
        WalkCase{"LevelTop", {at(10, 20), at(300, 20), at(150, 220)}, kFrame},
        WalkCase{"LevelBottom", {at(150, 6), at(300, 220), at(10, 220)}, kFrame},
        WalkCase{"ThinSliver", {at(4, 4), at(310, 236), at(309, 237)}, kFrame},
        WalkCase{"NearlyParallelSides", {at(2, 2), at(316, 120), at(2, 3)}, kFrame},
        WalkCase{"ClippedToABand", {at(20, 10), at(300, 120), at(40, 230)}, kBand},
        WalkCase{"CornersOutsideTheFrame", {at(-90, -60), at(420, 100), at(60, 330)}, kFrame},
        WalkCase{"CornersFarOut", {at(-kFar, -kFar / 2), at(kFar, 90), at(100, kFar)}, kFrame},
        WalkCase{"SliverFromFarOut", {at(-kFar, -kFar), at(200, 161), at(201, 160)}, kBand},
        // Every edge runs through pixel centres, so the fill rule decides those pixels.
        WalkCase{"EdgesThroughPixelCentres", {at(2, 2), at(242, 82), at(62, 222)}, kFrame},
        WalkCase{
            "EdgesThroughPixelCentresOtherWinding", {at(2, 2), at(62, 222), at(242, 82)}, kFrame}),
    [](const ::testing::TestParamInfo<WalkCase>& param) { return std::string(param.param.name); });

// A rectangle cut along a diagonal that runs through pixel centres: the two halves must
// fill every pixel of the rectangle, and none twice, whichever way each half winds and
// whichever of its edges the diagonal is.
struct SeamCase {
    const char* name;
    desk::SoftVertex first[3];
    desk::SoftVertex second[3];
    desk::PixelBox rectangle;  // in pixels
};

void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

class SoftEdgesSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(SoftEdgesSeam, TwoHalvesFillTheRectangleWithNoGapOrOverlap) {
    const SeamCase& c = GetParam();
    int visits = 0;
    const std::set<Pixel> first = walked(c.first, kFrame, visits);
    const std::set<Pixel> second = walked(c.second, kFrame, visits);
    std::set<Pixel> both = first;
    both.insert(second.begin(), second.end());
    std::set<Pixel> rectangle;
    for (int y = c.rectangle.y0; y < c.rectangle.y1; ++y) {
        for (int x = c.rectangle.x0; x < c.rectangle.x1; ++x) {
            rectangle.insert({x, y});
        }
    }
    EXPECT_EQ(both, rectangle);
    EXPECT_EQ(visits, static_cast<int>(rectangle.size())) << "a pixel filled by both halves";
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftEdgesSeam,
                         ::testing::Values(SeamCase{"SquareDownDiagonal",
                                                    {at(20, 20), at(180, 20), at(180, 180)},
                                                    {at(20, 20), at(180, 180), at(20, 180)},
                                                    {10, 10, 90, 90}},
                                           SeamCase{"SquareUpDiagonal",
                                                    {at(180, 20), at(20, 180), at(20, 20)},
                                                    {at(180, 20), at(180, 180), at(20, 180)},
                                                    {10, 10, 90, 90}},
                                           SeamCase{"WideRectangleHalvesWoundApart",
                                                    {at(200, 20), at(200, 80), at(20, 20)},
                                                    {at(20, 80), at(200, 80), at(20, 20)},
                                                    {10, 10, 100, 40}}),
                         [](const ::testing::TestParamInfo<SeamCase>& param) {
                             return std::string(param.param.name);
                         });

// floor(n / d) by OddQuotient, from n itself.
std::int64_t oddQuotient(std::int64_t n, std::int64_t d) {
    edges::Divisor by;
    by.set(d);
    return edges::OddQuotient(by).of(edges::OddQuotient::odd(n));
}

TEST(SoftEdgesQuotient, OneMultiplyGivesTheFloorOverTheWholeRangeItClaims) {
    const std::int64_t divisors[] = {
        1, 2, 3, 7, 255, 256, 4095, 65537, 1000003, 2147483647, std::int64_t{1} << 40};
    for (const std::int64_t d : divisors) {
        const std::int64_t most = edges::OddQuotient::kLargest;
        for (std::int64_t k = 0; k < 50; ++k) {
            // Around multiples of d, near zero and just under the largest numerator.
            for (const std::int64_t n :
                 {k * d, k * d + d - 1, most / d * d - k * d, most / d * d - k * d - 1, most - k}) {
                if (n >= 0 && n <= most) {
                    ASSERT_EQ(oddQuotient(n, d), n / d) << n << " / " << d;
                }
            }
        }
    }
}

TEST(SoftEdgesQuotient, RowsSteppedEitherWayGiveTheSameBounds) {
    // A bound's numerator crosses 0 on the way: the one-multiply steps give the floor while
    // it is >= 0 and something <= 0 below, which clamps as the floor does.
    struct Row {
        std::int64_t start, perRow, divisor;
    };
    for (const Row r : {Row{-500, 7, 13}, Row{400, -9, 5}, Row{-3, 1, 1}, Row{12345, -77, 1000}}) {
        edges::RowQuotient exact(r.start, r.perRow, r.divisor);
        edges::OddRowQuotient odd(r.start, r.perRow, r.divisor);
        for (int y = 0; y < 120; ++y) {
            const std::int64_t n = r.start + r.perRow * y;
            if (n >= 0) {
                ASSERT_EQ(odd.value(), exact.value()) << "row " << y;
            } else {
                ASSERT_LE(odd.value(), 0) << "row " << y;
                ASSERT_LT(exact.value(), 0) << "row " << y;
            }
            odd.step();
            exact.step();
        }
    }
}

}  // namespace
