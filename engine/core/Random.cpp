/*
 * Expands a 64-bit seed into four state words and steps them to produce random bits, which the
 * other draws narrow to integers or fractions. The static calls share one generator, seeded with 1
 * until InitState replaces it, so each draw shifts the results of later ones.
 */
#include "engine/core/Random.hpp"

namespace puddle {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
RandomGenerator& Shared() {
  static RandomGenerator g(1);
  return g;
}
}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomGenerator::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomGenerator::NextInt(int n) {
  if (n <= 0) return 0;
  uint64_t bound = static_cast<uint64_t>(n);
  // The limit is a multiple of the bound, so each remainder is equally likely. For n = 10,
  // UINT64_MAX % 10 is 5, so draws from UINT64_MAX - 5 up are retried.
  uint64_t limit = UINT64_MAX - UINT64_MAX % bound;  // rejection keeps it uniform
  uint64_t x;
  do {
    x = Next();
  } while (x >= limit);
  return static_cast<int>(x % bound);
}

// The top 53 bits fit a double exactly; scaling by 2^-53 keeps the result below 1.
double RandomGenerator::NextDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

void Random::InitState(uint64_t seed) { Shared() = RandomGenerator(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return minInclusive + Shared().NextInt(maxExclusive - minInclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + static_cast<float>(Shared().NextDouble()) * (maxInclusive - minInclusive);
}

float Random::Value() { return static_cast<float>(Shared().NextDouble()); }

uint64_t Random::NextBits() { return Shared().Next(); }

RandomGenerator& Random::Generator() { return Shared(); }

}  // namespace puddle
