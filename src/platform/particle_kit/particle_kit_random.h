#pragma once
// The particle kit's own random generator (PCG32). Particles only look
// random: they never draw from the game's streams, so showing an effect never
// changes a replay or the game log, and a fixed seed gives the same particles
// on every run.
#include <cstdint>

namespace platform {

class PyroKitRandom {
 public:
  explicit PyroKitRandom(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }

  // Uniform in [0, 1).
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
  // Uniform in [low, high); low when the range is empty.
  double Range(double low, double high) { return low + (high - low) * Unit(); }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0;
};

}  // namespace platform
