/*
 * Checks how a curve turns a time into a value, for float curves that interpolate and reference
 * curves that step. A table of keys, a time and an expected result drives one parameterised test
 * for float curves. Separate tests sweep a whole curve, read curves without keys and parse
 * interpolation names. Each test builds its own curve from a list of keys, so they share no state
 * and may run in any order.
 */
#include "engine/anim/Curve.hpp"

#include <gtest/gtest.h>

#include "engine/anim/AnimationErrors.hpp"

namespace puddle {
namespace {

struct CurveEvalCase {
  const char* label;
  std::vector<Keyframe> keys;
  float time;
  float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveEvalCase> {};

TEST_P(CurveEvaluation, GivesTheValueAtTime) {
  const CurveEvalCase& c = GetParam();
  EXPECT_NEAR(FloatCurve(c.keys).Evaluate(c.time), c.expected, 1e-4f) << c.label;
}

constexpr auto C = Interpolation::Constant;
constexpr auto L = Interpolation::Linear;
constexpr auto S = Interpolation::Smooth;

// Smooth between two end keys follows 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
// In the segment mode case, time 1.5 lies between the keys at 1 and 2, so the linear mode of the
// key at 1 applies and gives 15. Of two keys at the same time, the later one in the list wins at
// that time.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluation,
    ::testing::Values(CurveEvalCase{"constant holds the left key", {{0, 1, C}, {1, 5, C}}, 0.99f, 1},
                      CurveEvalCase{"constant reaches the right key at its time", {{0, 1, C}, {1, 5, C}}, 1.0f, 5},
                      CurveEvalCase{"linear midpoint", {{0, 0, L}, {2, 4, L}}, 0.5f, 1},
                      CurveEvalCase{"before the first key holds it", {{1, 3, L}, {2, 4, L}}, 0.0f, 3},
                      CurveEvalCase{"after the last key holds it", {{1, 3, L}, {2, 4, L}}, 9.0f, 4},
                      CurveEvalCase{"smooth eases out of the first key", {{0, 0, S}, {1, 1, S}}, 0.25f, 0.15625f},
                      CurveEvalCase{"smooth midpoint is halfway", {{0, 0, S}, {1, 1, S}}, 0.5f, 0.5f},
                      CurveEvalCase{"smooth never overshoots a peak", {{0, 1, S}, {0.5f, 1.2f, S}, {1, 1, S}}, 0.5f, 1.2f},
                      CurveEvalCase{"smooth passes a middle key of a rise", {{0, 0, S}, {1, 1, S}, {2, 3, S}}, 1.0f, 1},
                      CurveEvalCase{"segment mode is the left key's", {{0, 0, C}, {1, 10, L}, {2, 20, L}}, 1.5f, 15},
                      CurveEvalCase{"keys are sorted by time", {{2, 20, L}, {0, 0, L}}, 1.0f, 10},
                      CurveEvalCase{"two keys at one time make a jump", {{0, 0, L}, {1, 0, L}, {1, 5, L}, {2, 5, L}}, 1.0f, 5},
                      CurveEvalCase{"single key is constant", {{0.5f, 7, L}}, 3.0f, 7}));

// Samples 101 points because an overshoot would show between the keys, not on them. The 1e-5
// margin only allows for float rounding.
TEST(Curve, SmoothPeakStaysWithinKeysEverywhere) {
  FloatCurve c({{0, 1, S}, {0.5f, 1.2f, S}, {1, 1, S}});
  for (int i = 0; i <= 100; ++i) {
    const float v = c.Evaluate(i / 100.0f);
    EXPECT_GE(v, 1.0f - 1e-5f);
    EXPECT_LE(v, 1.2f + 1e-5f);
  }
}

TEST(Curve, EmptyCurveGivesZero) { EXPECT_EQ(FloatCurve().Evaluate(1), 0); }

TEST(ReferenceCurve, StepsThroughAddresses) {
  // The keys are given out of order on purpose: sorted, "a" starts at 0 and "b" at 0.5.
  ReferenceCurve c({{0.5f, "b"}, {0, "a"}, {1, ""}});
  EXPECT_EQ(*c.Evaluate(-1), "a");
  EXPECT_EQ(*c.Evaluate(0.49f), "a");
  EXPECT_EQ(*c.Evaluate(0.5f), "b");
  EXPECT_EQ(*c.Evaluate(2), "");
  // Without keys there is nothing to point at, so callers must check for null before
  // dereferencing.
  EXPECT_EQ(ReferenceCurve().Evaluate(0), nullptr);
}

TEST(Curve, UnknownInterpolationIsAContentError) {
  EXPECT_THROW(ParseInterpolation("bouncy"), AnimationContentException);
  EXPECT_EQ(ParseInterpolation("smooth"), Interpolation::Smooth);
}

}  // namespace
}  // namespace puddle
