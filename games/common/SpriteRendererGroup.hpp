#pragma once
// Fades a whole drawing: every sprite renderer of the object and its children (inactive ones too)
// gets the group's alpha, keeping its own red, green and blue. Animating `alpha` fades the drawing.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace Quibblo::Common {

class SpriteRendererGroup : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.SpriteRendererGroup";
  static void Bind(puddle::BinderOf<SpriteRendererGroup> auto& b) { b.Field("alpha", &SpriteRendererGroup::alpha); }

  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  void ApplyAlpha();

  void OnDidApplyAnimationProperties() override { ApplyAlpha(); }

  float alpha = 1;

 protected:
  void Awake() override {
    Invoke([this] { ApplyAlpha(); }, 0);
  }
};

}  // namespace Quibblo::Common
