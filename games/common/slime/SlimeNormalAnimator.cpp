/*
 * Maps a change between two shapes to the state name and the trigger name that stand for it. State
 * picks the name from the pair; Parameter asks State first and then finds its own string with the
 * same text, so the rule for valid pairs sits in one place.
 */
#include "games/common/slime/SlimeNormalAnimator.hpp"

#include "engine/core/Exception.hpp"

namespace Quibblo::Common::Slime {

using State = SlimeNormalAnimator::State;
using Parameter = SlimeNormalAnimator::Parameter;

// Each trigger takes its text from the state it leads into, so the two cannot drift apart. These
// strings are built during static initialisation, so another file's static initialiser must not
// read them: the order between files is not fixed.
const SlimeNormalAnimator::ParameterId Parameter::NormalToLiquid = State::NormalToLiquid;
const SlimeNormalAnimator::ParameterId Parameter::LiquidToNormal = State::LiquidToNormal;
const SlimeNormalAnimator::ParameterId Parameter::NormalToSpine = State::NormalToSpine;
const SlimeNormalAnimator::ParameterId Parameter::SpineToNormal = State::SpineToNormal;
const SlimeNormalAnimator::ParameterId Parameter::NormalToSquare = State::NormalToSquare;
const SlimeNormalAnimator::ParameterId Parameter::SquareToNormal = State::SquareToNormal;
const SlimeNormalAnimator::ParameterId Parameter::NormalToCircle = State::NormalToCircle;
const SlimeNormalAnimator::ParameterId Parameter::CircleToNormal = State::CircleToNormal;
const SlimeNormalAnimator::ParameterId Parameter::Stop = State::Stop;
const SlimeNormalAnimator::ParameterId Parameter::Wait = State::Wait;

namespace {
// Being noreturn lets both GetFromShapeType functions end with this call and no return value.
[[noreturn]] void ThrowPair(SlimeNormalShapeType from, SlimeNormalShapeType to) {
  throw puddle::ArgumentOutOfRangeException(
      "to", "A slime changes shape only from Base to another shape or back; " + std::string(puddle::EnumName(from)) + " to " +
                std::string(puddle::EnumName(to)) + " is not a shape change. (Parameter 'to')");
}
}  // namespace

const char* State::GetFromShapeType(SlimeNormalShapeType from, SlimeNormalShapeType to) {
  using S = SlimeNormalShapeType;
  // Base to Liquid gives NormalToLiquid and Liquid to Base gives LiquidToNormal. Base to Base
  // enters this branch but leaves by the default, and Liquid to Spine enters neither branch; both
  // end in ThrowPair.
  if (from == S::Base) {
    switch (to) {
      case S::Liquid: return NormalToLiquid;
      case S::Spine: return NormalToSpine;
      case S::Square: return NormalToSquare;
      case S::Circle: return NormalToCircle;
      default: break;
    }
  } else if (to == S::Base) {
    switch (from) {
      case S::Liquid: return LiquidToNormal;
      case S::Spine: return SpineToNormal;
      case S::Square: return SquareToNormal;
      case S::Circle: return CircleToNormal;
      default: break;
    }
  }
  ThrowPair(from, to);
}

const SlimeNormalAnimator::ParameterId& Parameter::GetFromShapeType(SlimeNormalShapeType from, SlimeNormalShapeType to) {
  const std::string name = State::GetFromShapeType(from, to);
  // A new shape needs its two triggers in this list as well as its cases in State, or the search
  // falls through to ThrowPair. The result refers to the static member, not to the local `name`,
  // so it outlives the call.
  for (const SlimeNormalAnimator::ParameterId* id : {&NormalToLiquid, &LiquidToNormal, &NormalToSpine, &SpineToNormal,
                                                     &NormalToSquare, &SquareToNormal, &NormalToCircle, &CircleToNormal})
    if (*id == name) return *id;
  ThrowPair(from, to);
}

}  // namespace Quibblo::Common::Slime
