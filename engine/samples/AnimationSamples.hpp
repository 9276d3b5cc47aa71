#pragma once
// Components for the animation demo scenes under content/samples/ ("AnimSlimeDemo"): a timer that
// fires an animator trigger, and a receiver that counts the events and signals it is sent.
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"

namespace puddle::samples {

// Every `period` seconds (game time) fires `trigger` on `animator`; counts how often.
class AnimatorTriggerTimer final : public Component {
 public:
  static void Bind(Binder<AnimatorTriggerTimer>& b);
  Ref<Animator> animator;
  std::string trigger;
  float period = 3;
  int fired = 0;

 protected:
  void Update() override;

 private:
  float elapsed_ = 0;
};

// Receives animation events and timeline signals by name and keeps count (shown in state dumps).
class AnimationEventCounter final : public Component {
 public:
  static void Bind(Binder<AnimationEventCounter>& b);
  void DispatchShapeEnd(int shape);
  void DispatchSignal(std::string message);
  int shapeEnds = 0;
  int lastShape = -1;
  int signals = 0;
  std::string lastSignal;
};

}  // namespace puddle::samples

namespace puddle {
// Registers the demo components under "puddle.samples.*".
void RegisterAnimationSampleTypes();
}  // namespace puddle
