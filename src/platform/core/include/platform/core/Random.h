#pragma once
// Seedable uniform randomness, so tests and replays are deterministic.

#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

  private:
    std::mt19937_64 gen_;
};

}  // namespace platform
