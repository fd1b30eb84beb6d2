// The row walk of the software rasteriser (SoftEdges.h) must find exactly the pixels whose
// edge equations SDL's rasteriser tests true, each once, however the triangle lies: a
// pixel more or less along an edge is a seam in every shape. And the quotients it and the
// interpolation take with one multiply must be the true ones over the range they claim.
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

// The pixels of the box whose centres pass all three edge tests, one at a time.
std::set<Pixel> coveredByTest(const edges::Edges& e) {
    std::set<Pixel> out;
    for (int y = e.box.y0; y < e.box.y1; ++y) {
        for (int x = e.box.x0; x < e.box.x1; ++x) {
            bool in = true;
            for (int i = 0; i < 3; ++i) {
                const std::int64_t w =
                    e.w[i] + e.sx[i] * (x - e.box.x0) + e.sy[i] * (y - e.box.y0) + e.bias[i];
                in = in && w >= 0;
            }
            if (in) {
                out.insert({x, y});
            }
        }
    }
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

TEST_P(SoftEdgesWalk, FindsEachPixelTheEdgeTestsCoverOnce) {
    const WalkCase& c = GetParam();
    edges::Edges e;
    ASSERT_TRUE(e.setup(c.v, c.clip));
    const std::set<Pixel> expected = coveredByTest(e);
    std::set<Pixel> walked;
    int visits = 0;
    edges::eachSpan(e, nullptr, 0, [&](int y, int first, int last) {
        for (int x = first; x <= last; ++x) {
            walked.insert({e.box.x0 + x, y});
            ++visits;
        }
    });
    EXPECT_FALSE(expected.empty()) << "the case covers nothing to compare";
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(visits, static_cast<int>(walked.size())) << "a pixel was visited twice";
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
        WalkCase{"SliverFromFarOut", {at(-kFar, -kFar), at(200, 161), at(201, 160)}, kBand}),
    [](const ::testing::TestParamInfo<WalkCase>& param) { return std::string(param.param.name); });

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
