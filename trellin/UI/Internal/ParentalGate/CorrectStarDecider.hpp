#pragma once
// Draws the colour a grown-up has to tap, once, when the decider is made.
#include "engine/core/Random.hpp"
#include "trellin/UI/Internal/ParentalGate/ICorrectStarColorValidator.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

class CorrectStarDecider : public ICorrectStarColorValidator {
 public:
  // A new generator seeded from the clock: every presentation draws afresh.
  CorrectStarDecider();
  // Uniformly one of the StarColor values, drawn from `random`.
  explicit CorrectStarDecider(puddle::RandomGenerator& random);

  StarColor CorrectStarColor() const { return correctStarColor_; }
  bool IsCorrect(StarColor starColor) const override { return starColor == correctStarColor_; }

  // A generator seeded from the clock (and a counter, so two made in one tick still differ).
  static puddle::RandomGenerator ClockSeededGenerator();

 private:
  StarColor correctStarColor_;
};

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
