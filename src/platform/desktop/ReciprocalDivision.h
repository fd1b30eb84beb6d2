#pragma once
// floor(n / d) for a fixed d by one 64-by-64-bit multiply, exactly: with c = ceil(2^64 / d),
// floor(n * c / 2^64) == floor(n / d) for every 0 <= n < 2^(64 - ceil(log2 d)) (Lemire,
// Kaser and Kurz, "Faster remainder by direct computation", 2019, theorem 1). A quotient
// stepped along a row with a remainder carries a dependency from pixel to pixel; this one
// is worked out afresh from a numerator that only ever has a constant added.

#include <bit>
#include <cstdint>

namespace platform::desktop {

class ReciprocalDivision {
  public:
    /// Divides by d >= 2 from now on; the theorem wants d < 2^(64 - ceil(log2 d)), so for d
    /// above 2^31 no numerator is taken as exact.
    explicit ReciprocalDivision(std::uint64_t d)
        : reciprocal_(~std::uint64_t{0} / d + 1),
          limit_(d <= kLargest ? std::uint64_t{1} << (64 - std::bit_width(d - 1)) : 0) {}

    static constexpr std::uint64_t kLargest = std::uint64_t{1} << 31;

    /// Whether every numerator 0 <= n <= most divides exactly.
    bool exactUpTo(std::uint64_t most) const { return most < limit_; }

    /// floor(n / d), for n that exactUpTo() allows.
    std::uint64_t quotient(std::uint64_t n) const {
        __extension__ using Wide = unsigned __int128;
        return static_cast<std::uint64_t>((static_cast<Wide>(n) * reciprocal_) >> 64);
    }

  private:
    std::uint64_t reciprocal_;  // ceil(2^64 / d)
    std::uint64_t limit_;       // numerators below this divide exactly
};

}  // namespace platform::desktop
