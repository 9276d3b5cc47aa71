#pragma once
// The engine's random generator: the same seed gives the same run on every machine. Every random
// draw of a run comes from it, directly or through a generator seeded from it.
#include <cstdint>

namespace puddle {

// A small generator of its own (xoshiro256**), for code that keeps a private stream. Seed it from
// Random::NextBits() so that a seeded run repeats its draws too.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull);
  uint64_t Next();
  // Uniform in [0, n) without bias; 0 when n <= 0.
  int NextInt(int n);
  double NextDouble();  // [0, 1)

 private:
  uint64_t s_[4];
};

class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value();
  static uint64_t NextBits();
  // The generator behind these calls, for code that takes a generator: drawing from it draws from
  // the same seeded stream, so a run started with a given seed repeats every such draw.
  static RandomGenerator& Generator();
};

}  // namespace puddle
