/*
 * Declares the label component, its three bound fields and the flag that tells whether it is
 * shown. PresentName sets the flag and DismissName clears it, so repeated calls to either trigger
 * no second animation.
 */
#pragma once
// The name label: a text written from the name table, brought in by "Present" and taken away by
// "Dismiss" on its animator.
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Graphic.hpp"
#include "games/common/slime/SlimeNameSetData.hpp"
#include "games/game08/view/game/ISlimeNameRenderer.hpp"

namespace Quibblo::Game08::View::Game {

class SlimeNameRenderer : public puddle::Component, public ISlimeNameRenderer {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.View.Game.SlimeNameRenderer";
  static void Bind(puddle::BinderOf<SlimeNameRenderer> auto& b) {
    b.Field("animator", &SlimeNameRenderer::animator);
    b.Field("nameSetData", &SlimeNameRenderer::nameSetData);
    b.Field("textName", &SlimeNameRenderer::textName);
  }
  // These strings must match the trigger names in the label's animator.
  struct AnimatorParameter {
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Present = "Present";
  };

  void PresentName(Common::Slime::SlimeType type, Common::Slime::SlimeColor color) override;
  void DismissName() override;
  void ClearName() override;
  bool IsAlreadyPresent() const { return isAlreadyPresent_; }

  puddle::Ref<puddle::Animator> animator;
  // Required: PresentName throws without it, whereas a missing text or animator is skipped.
  puddle::Ref<Common::Slime::SlimeNameSetData> nameSetData;
  puddle::Ref<puddle::Text> textName;

 private:
  // Returns the bound animator, or else the one on the label's own object; null if there is
  // neither.
  puddle::Animator* Animator();

  bool isAlreadyPresent_ = false;
};

}  // namespace Quibblo::Game08::View::Game
