/*
 * Checks the lookup from a pair of shapes to the animator state and trigger that change one into
 * the other. Both lookups give the same name, and a change is valid only when exactly one side is
 * Base. The first test covers the eight valid pairs, the second the pairs that must throw.
 */
#include "games/common/slime/SlimeNormalAnimator.hpp"

#include "engine/core/Exception.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Quibblo::Common::Slime {
namespace {

using S = SlimeNormalShapeType;

struct ShapePair {
  S from;
  S to;
  const char* name;
};

TEST(SlimeNormalAnimatorTest, EachShapeChangeHasItsTriggerAndState) {
  // Base is spelled Normal in these names, so Base to Liquid gives NormalToLiquid.
  const ShapePair pairs[] = {{S::Base, S::Liquid, "NormalToLiquid"}, {S::Liquid, S::Base, "LiquidToNormal"},
                             {S::Base, S::Spine, "NormalToSpine"},   {S::Spine, S::Base, "SpineToNormal"},
                             {S::Base, S::Square, "NormalToSquare"}, {S::Square, S::Base, "SquareToNormal"},
                             {S::Base, S::Circle, "NormalToCircle"}, {S::Circle, S::Base, "CircleToNormal"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    // The state name is a C string, so its text has to be compared, not its address.
    EXPECT_STREQ(SlimeNormalAnimator::State::GetFromShapeType(p.from, p.to), p.name);
    EXPECT_EQ(SlimeNormalAnimator::Parameter::GetFromShapeType(p.from, p.to), p.name);
  }
  EXPECT_EQ(SlimeNormalAnimator::Parameter::Stop, "Stop");
  EXPECT_EQ(SlimeNormalAnimator::Parameter::Wait, "Wait");
}

TEST(SlimeNormalAnimatorTest, PairsWithoutBaseOnExactlyOneSideAreOutOfRange) {
  // The first pair has Base on both sides and the next four on neither. The last two have it on
  // exactly one side but hold a value outside the enum, so counting Base alone is not enough.
  const std::pair<S, S> invalid[] = {{S::Base, S::Base},           {S::Liquid, S::Spine},  {S::Spine, S::Liquid},
                                     {S::Square, S::Circle},       {S::Circle, S::Circle}, {static_cast<S>(9), S::Base},
                                     {S::Base, static_cast<S>(-1)}};
  for (const auto& [from, to] : invalid) {
    SCOPED_TRACE(std::to_string(static_cast<int>(from)) + "->" + std::to_string(static_cast<int>(to)));
    EXPECT_THROW(SlimeNormalAnimator::State::GetFromShapeType(from, to), puddle::ArgumentOutOfRangeException);
    EXPECT_THROW(SlimeNormalAnimator::Parameter::GetFromShapeType(from, to), puddle::ArgumentOutOfRangeException);
  }
}

}  // namespace
}  // namespace Quibblo::Common::Slime
