/*
 * Picks one star colour at construction and keeps it as the right answer, either from a generator
 * passed in or from a fresh one.
 */
#include "trellin/UI/Internal/ParentalGate/CorrectStarDecider.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {
namespace {

StarColor DrawStarColor(puddle::RandomGenerator& random) {
  const auto& values = puddle::EnumInfoOf<StarColor>().Values();
  // The number drawn is an index into the list of values, not a colour, because the colours start
  // at 1.
  return static_cast<StarColor>(values[static_cast<size_t>(random.NextInt(static_cast<int>(values.size())))]);
}

}  // namespace

puddle::RandomGenerator CorrectStarDecider::FreshGenerator() { return puddle::RandomGenerator(puddle::Random::NextBits()); }

CorrectStarDecider::CorrectStarDecider() {
  puddle::RandomGenerator random = FreshGenerator();
  correctStarColor_ = DrawStarColor(random);
}

CorrectStarDecider::CorrectStarDecider(puddle::RandomGenerator& random) : correctStarColor_(DrawStarColor(random)) {}

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
