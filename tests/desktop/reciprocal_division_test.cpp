// The multiply that stands in for a division of texel coordinates by a triangle's area must
// give floor(n / d) exactly over the whole range it claims, or a texel shifts by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ReciprocalDivision.h"

namespace {

using platform::desktop::ReciprocalDivision;

// The numerators where a quotient is most easily off: around multiples of d, near zero and
// just under the largest the divider says it divides exactly.
std::vector<std::uint64_t> awkwardNumerators(std::uint64_t d, std::uint64_t largest) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t k = 0; k < 40; ++k) {
        for (const std::uint64_t n : {k * d, k * d + d - 1, largest / d * d - k * d,
                                      largest / d * d - k * d - 1, largest - k}) {
            if (n <= largest) {
                out.push_back(n);
            }
        }
    }
    return out;
}

TEST(ReciprocalDivision, DividesEveryNumeratorItClaimsExactly) {
    const std::uint64_t divisors[] = {2, 3, 7, 255, 256, 257, 4095, 65537, 1000003,
                                      (std::uint64_t{1} << 24) + 1, 2147483647u,
                                      std::uint64_t{1} << 31};
    for (const std::uint64_t d : divisors) {
        const ReciprocalDivision by(d);
        // The largest numerator the theorem covers: 2^(64 - ceil(log2 d)) - 1.
        std::uint64_t largest = 0;
        while (by.exactUpTo(largest * 2 + 1)) {
            largest = largest * 2 + 1;
        }
        EXPECT_GE(largest, ~std::uint64_t{0} / d / 2) << "d = " << d;
        for (const std::uint64_t n : awkwardNumerators(d, largest)) {
            ASSERT_EQ(by.quotient(n), n / d) << n << " / " << d;
        }
    }
}

TEST(ReciprocalDivision, ClaimsNothingForADivisorBeyondTheTheorem) {
    EXPECT_FALSE(ReciprocalDivision((std::uint64_t{1} << 31) + 1).exactUpTo(0));
}

}  // namespace
