#include "trellin/Extension/EnumerableExtensions.hpp"

namespace Quibblo::Trellin::EnumerableExtensions {

// The engine's own stream: it is seeded once per run (from --seed when given), so the helpers'
// picks repeat with the run.
puddle::RandomGenerator& DefaultRandom() { return puddle::Random::Generator(); }

}  // namespace Quibblo::Trellin::EnumerableExtensions
