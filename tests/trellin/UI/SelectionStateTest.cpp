/*
 * Drives a SelectionState with validators that accept one known colour, so the answer to each tap
 * is predictable. Three right taps succeed, the first wrong one fails, and either end closes the
 * state until the next Reset. The last test turns to CorrectStarDecider, which picks the right
 * colour by chance, and checks that its draws cover the three colours and agree with its own
 * IsCorrect.
 */
#include "trellin/UI/Internal/ParentalGate/SelectionState.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "trellin/UI/Internal/ParentalGate/CorrectStarDecider.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {
namespace {

class FixedValidator : public ICorrectStarColorValidator {
 public:
  explicit FixedValidator(StarColor c) : correct_(c) {}
  bool IsCorrect(StarColor c) const override { return c == correct_; }

 private:
  StarColor correct_;
};

using R = SelectionResultType;

TEST(SelectionStateTest, ThreeCorrectTapsPassOneWrongTapFailsAndThenEverythingIsClosed) {
  const StarColor B = StarColor::Blue, P = StarColor::Pink, Y = StarColor::Yellow;
  struct Case {
    const char* name;
    std::vector<StarColor> taps;
    std::vector<R> answers;
  };
  const Case cases[] = {
      {"pass", {B, B, B}, {R::Pending, R::Pending, R::Succeeded}},
      {"fail on the first tap", {P}, {R::Failed}},
      {"fail after two correct", {B, B, Y}, {R::Pending, R::Pending, R::Failed}},
      {"taps after a pass", {B, B, B, B, P}, {R::Pending, R::Pending, R::Succeeded, R::Closed, R::Closed}},
      {"taps after a fail", {Y, B, B, B}, {R::Failed, R::Closed, R::Closed, R::Closed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionState state;
    state.Reset(std::make_shared<FixedValidator>(B));
    std::vector<R> answers;
    for (StarColor tap : c.taps) answers.push_back(state.Select(tap));
    EXPECT_EQ(answers, c.answers);
    // Each case ends closed, since its last tap either finishes the round or comes after the end.
    EXPECT_TRUE(state.IsClosed());
  }
}

TEST(SelectionStateTest, ResetStartsAfreshWithTheNewValidator) {
  SelectionState state;
  state.Reset(std::make_shared<FixedValidator>(StarColor::Blue));
  state.Select(StarColor::Blue);
  state.Select(StarColor::Pink);
  ASSERT_TRUE(state.IsClosed());
  state.Reset(std::make_shared<FixedValidator>(StarColor::Pink));
  // Nothing of the first round is kept: the count is back at 0, and Blue, which the old validator
  // accepted, now fails.
  EXPECT_EQ(state.Count(), 0);
  EXPECT_FALSE(state.IsClosed());
  EXPECT_EQ(state.Select(StarColor::Blue), R::Failed);

  SelectionState neverReset;  // nothing to compare with: no colour is right
  EXPECT_EQ(neverReset.Select(StarColor::Blue), R::Failed);
}

TEST(CorrectStarDeciderTest, DrawsEachColourAndOnlyDefinedOnes) {
  // One generator serves the 200 deciders and each must advance it; drawing from a copy would
  // repeat one colour. The fixed seed makes the run repeatable.
  puddle::RandomGenerator random(7);
  std::set<StarColor> seen;
  for (int i = 0; i < 200; ++i) {
    CorrectStarDecider decider(random);
    seen.insert(decider.CorrectStarColor());
    EXPECT_TRUE(decider.IsCorrect(decider.CorrectStarColor()));
    EXPECT_FALSE(decider.IsCorrect(static_cast<StarColor>(0)));
  }
  EXPECT_EQ(seen, (std::set<StarColor>{StarColor::Blue, StarColor::Pink, StarColor::Yellow}));

  std::set<StarColor> fresh;
  // With uniform draws, the chance that 60 of them miss a colour is about 3 × (2/3)^60, below one
  // in a billion.
  for (int i = 0; i < 60; ++i) fresh.insert(CorrectStarDecider().CorrectStarColor());
  EXPECT_EQ(fresh.size(), 3u);  // fresh generators do not repeat one colour
}

}  // namespace
}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
