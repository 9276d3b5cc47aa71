#pragma once
// Trigger and state names of an ordinary slime's state machine: the eight shape changes and the
// shared "Stop" and "Wait". States bear the names of the triggers that lead into them.
#include <string>

#include "games/common/slime/SlimeNormalShapeType.hpp"

namespace Quibblo::Common::Slime {

class SlimeNormalAnimator {
 public:
  // The engine's triggers are addressed by name, so a parameter id is the trigger's name.
  using ParameterId = std::string;

  class State {
   public:
    static constexpr const char* NormalToLiquid = "NormalToLiquid";
    static constexpr const char* LiquidToNormal = "LiquidToNormal";
    static constexpr const char* NormalToSpine = "NormalToSpine";
    static constexpr const char* SpineToNormal = "SpineToNormal";
    static constexpr const char* NormalToSquare = "NormalToSquare";
    static constexpr const char* SquareToNormal = "SquareToNormal";
    static constexpr const char* NormalToCircle = "NormalToCircle";
    static constexpr const char* CircleToNormal = "CircleToNormal";
    static constexpr const char* Stop = "Stop";
    static constexpr const char* Wait = "Wait";
    // The state of the change from `from` to `to`; ArgumentOutOfRangeException unless exactly one
    // side is Base.
    static const char* GetFromShapeType(SlimeNormalShapeType from, SlimeNormalShapeType to);
  };

  class Parameter {
   public:
    static const ParameterId NormalToLiquid;
    static const ParameterId LiquidToNormal;
    static const ParameterId NormalToSpine;
    static const ParameterId SpineToNormal;
    static const ParameterId NormalToSquare;
    static const ParameterId SquareToNormal;
    static const ParameterId NormalToCircle;
    static const ParameterId CircleToNormal;
    static const ParameterId Stop;
    static const ParameterId Wait;
    static const ParameterId& GetFromShapeType(SlimeNormalShapeType from, SlimeNormalShapeType to);
  };
};

}  // namespace Quibblo::Common::Slime
