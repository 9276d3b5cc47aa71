/*
 * Checks the enum stepping and sequence helpers, mostly by taking control of their randomness.
 * CountingRandom takes the place of a generator and records the bound of each draw, so the tests
 * can pin how many draws a helper makes, with which limits and when. The last test uses the shared
 * Random instead and shows that its seed also governs generators created without one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Enum.hpp"
#include "engine/core/Random.hpp"
#include "trellin/UI/Internal/ParentalGate/CorrectStarDecider.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

// Declared out of order and with gaps: ascending, the values are Ka 0, A 2, Sa 7. A helper that
// followed the declaration or simply added 1 would be caught.
PUDDLE_ENUM(Row, A = 2, Ka = 0, Sa = 7)

// Counts the draws and answers from a script (then from a generator).
struct CountingRandom {
  std::vector<int> script;
  std::vector<int> bounds;
  puddle::RandomGenerator fallback{42};
  // The bound is recorded first, so bounds.size() is the number of the current draw and draw k
  // gets script[k - 1]. Scripted numbers are not checked against the bound, so a script must keep
  // each one below it.
  int NextInt(int n) {
    bounds.push_back(n);
    if (bounds.size() <= script.size()) return script[bounds.size() - 1];
    return fallback.NextInt(n);
  }
};

TEST(EnumUtilityTest, ValuesAscendAndStepsWrapAround) {
  EXPECT_EQ(EnumUtility::GetValues<Row>(), (std::vector<Row>{Row::Ka, Row::A, Row::Sa}));
  EXPECT_EQ(EnumUtility::Next(Row::Ka), Row::A);
  EXPECT_EQ(EnumUtility::Next(Row::Sa), Row::Ka);
  EXPECT_EQ(EnumUtility::Previous(Row::Ka), Row::Sa);
  EXPECT_EQ(EnumUtility::Previous(Row::Sa), Row::A);
  // 5 is no value of Row, and the steps do not look for its neighbours: Next gives the first
  // value, Ka, and Previous the last, Sa.
  EXPECT_EQ(EnumUtility::Next(static_cast<Row>(5)), Row::Ka);
  EXPECT_EQ(EnumUtility::Previous(static_cast<Row>(5)), Row::Sa);
}

TEST(EnumerableExtensionsTest, ShuffleDrawsNMinusOneTimesLazilyFromDecreasingBounds) {
  std::vector<int> source = {10, 20, 30, 40};
  CountingRandom random{{1, 2, 0}};
  auto shuffled = EnumerableExtensions::Shuffle(source, random);
  EXPECT_TRUE(random.bounds.empty());  // nothing happens before the first element is asked for
  source.push_back(50);                // the enumeration reads the source as it is then
  // The script can still be swapped because the shuffle uses this very object and has drawn
  // nothing yet. Five elements need four numbers.
  random.script = {1, 3, 0, 1};
  std::vector<int> out;
  for (auto it = shuffled.begin(); it != shuffled.end(); ++it) {
    out.push_back(*it);
    if (out.size() == 2) {
      // Two elements have cost two draws, so the shuffle does not work ahead of its reader.
      EXPECT_EQ(random.bounds, (std::vector<int>{5, 4}));
    }
  }
  // [10 20 30 40 50]: draw 1 of 5 → 20, 50 moves to 1; draw 3 of 4 → 40, 40 stays;
  // draw 0 of 3 → 10, 30 moves to 0; draw 1 of 2 → 50; last: 30.
  EXPECT_EQ(out, (std::vector<int>{20, 40, 10, 50, 30}));
  EXPECT_EQ(random.bounds, (std::vector<int>{5, 4, 3, 2}));
}

TEST(EnumerableExtensionsTest, EachEnumerationIsANewUniformPermutation) {
  CountingRandom random;
  std::vector<int> source = {1, 2, 3};
  auto shuffled = EnumerableExtensions::Shuffle(source, random);
  std::map<std::vector<int>, int> seen;
  // Each ToVector call enumerates anew, so one shuffled object yields 6000 separate permutations.
  for (int i = 0; i < 6000; ++i) seen[shuffled.ToVector()]++;
  EXPECT_EQ(seen.size(), 6u);
  // 6000 runs over 3! = 6 orders give 1000 each, with a standard deviation of about 29. The
  // tolerance of 150 is some five deviations, and the fixed seed 42 keeps the result the same from
  // run to run.
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
  // Three elements take two draws, as the last one left has no rival.
  EXPECT_EQ(random.bounds.size(), 6000u * 2);
}

TEST(EnumerableExtensionsTest, OneElementNeedsNoDraw) {
  CountingRandom random;
  EXPECT_EQ(EnumerableExtensions::Shuffle(std::vector<int>{9}, random).ToVector(), std::vector<int>{9});
  EXPECT_EQ(EnumerableExtensions::RandomOne(std::vector<int>{9}, random), 9);
  EXPECT_EQ(random.bounds, std::vector<int>{1});  // RandomOne draws from 0..0
  EXPECT_TRUE(EnumerableExtensions::Shuffle(std::vector<int>{}, random).ToVector().empty());
  // An empty source shuffles to an empty result, but RandomOne has no element to return and
  // throws.
  EXPECT_THROW(EnumerableExtensions::RandomOne(std::vector<int>{}, random), puddle::InvalidOperationException);
}

TEST(EnumerableExtensionsTest, RandomOneIndexOfAndWithIndex) {
  CountingRandom random{{2}};
  std::vector<std::string> names = {"a", "b", "c"};
  EXPECT_EQ(EnumerableExtensions::RandomOne(names, random), "c");
  EXPECT_EQ(random.bounds, std::vector<int>{3});
  EXPECT_EQ(EnumerableExtensions::IndexOf(names, [](const std::string& s) { return s == "b"; }), 1);
  EXPECT_EQ(EnumerableExtensions::IndexOf(names, [](const std::string& s) { return s == "z"; }), -1);
  auto indexed = EnumerableExtensions::WithIndex(names);
  ASSERT_EQ(indexed.size(), 3u);
  EXPECT_EQ(indexed[2].index, 2);
  EXPECT_EQ(indexed[2].item, "c");
  // The default generator serves too.
  EXPECT_NE(std::find(names.begin(), names.end(), EnumerableExtensions::RandomOne(names)), names.end());
}

// What one run draws through the framework's default helpers and the gate's fresh generators.
std::vector<int> DrawsOfARun(uint64_t seed) {
  // Restarts the shared generator, on which all 40 numbers below depend: 20 picks, 10 shuffled
  // items and 10 colours. The deciders are given no generator, yet must follow this seed too.
  puddle::Random::InitState(seed);
  std::vector<int> draws;
  std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 20; ++i) draws.push_back(EnumerableExtensions::RandomOne(items));
  for (int x : EnumerableExtensions::Shuffle(items)) draws.push_back(x);
  for (int i = 0; i < 10; ++i)
    draws.push_back(static_cast<int>(UI::Internal::ParentalGate::CorrectStarDecider().CorrectStarColor()));
  return draws;
}

TEST(EnumerableExtensionsTest, TheDefaultGeneratorAndFreshGeneratorsFollowTheRunsSeed) {
  // Each call seeds again, so two runs match even within one process.
  EXPECT_EQ(DrawsOfARun(7), DrawsOfARun(7));
  EXPECT_NE(DrawsOfARun(7), DrawsOfARun(8));
}

}  // namespace
}  // namespace trellin_test
