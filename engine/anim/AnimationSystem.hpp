#pragma once
// Runs every enabled animator, one-clip player and timeline player once per frame in the engine's
// Animation phase (after the update and its async continuations, before the late update).
// Animators go first, then one-clip players, then timelines, so a timeline's tracks win over a
// state machine that animates the same property.
#include "engine/core/Component.hpp"

namespace puddle {

class AnimationEvaluated {
 public:
  virtual ~AnimationEvaluated() = default;
  // One frame; the component reads the engine's time itself (scaled or unscaled).
  virtual void EvaluateFrame() = 0;
};

enum class AnimationOrder { Animator = 0, ClipPlayer = 1, Timeline = 2 };

class AnimationSystem {
 public:
  // Called from OnEnable/OnDisable. The first registration with an engine adds its phase hook.
  static void Add(Component& component, AnimationOrder order);
  static void Remove(Component& component);
  // Evaluates everything registered (the phase hook; tests may call it directly).
  static void EvaluateAll();
  static size_t RegisteredCount();
};

}  // namespace puddle
