#pragma once
// Draws the colour a grown-up has to tap, once, when the decider is made.
#include "engine/core/Random.hpp"
#include "trellin/UI/Internal/ParentalGate/ICorrectStarColorValidator.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

class CorrectStarDecider : public ICorrectStarColorValidator {
 public:
  // A new generator seeded from the run's random stream: every presentation draws afresh, and a run
  // started without a seed cannot be foreseen (its stream starts from an unpredictable seed).
  CorrectStarDecider();
  // Uniformly one of the StarColor values, drawn from `random`.
  explicit CorrectStarDecider(puddle::RandomGenerator& random);

  StarColor CorrectStarColor() const { return correctStarColor_; }
  bool IsCorrect(StarColor starColor) const override { return starColor == correctStarColor_; }

  // A generator seeded by the next draw of the run's stream (so a seeded run repeats it).
  static puddle::RandomGenerator FreshGenerator();

 private:
  StarColor correctStarColor_;
};

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
