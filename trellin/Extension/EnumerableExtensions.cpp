#include "trellin/Extension/EnumerableExtensions.hpp"

#include <random>

namespace Quibblo::Trellin::EnumerableExtensions {

puddle::RandomGenerator& DefaultRandom() {
  static puddle::RandomGenerator random((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}());
  return random;
}

}  // namespace Quibblo::Trellin::EnumerableExtensions
