/*
 * The key, animator, collider and renderer come in through Bind, while the pointer trigger is
 * obtained by code when taps are first asked for. Taps can be switched off without hiding the
 * slime, since SetTapActive touches the collider and SetActive the whole scene object.
 */
#pragma once
// A material slime of game 4: its colour, place and tap collider; taps leave as a stream (the
// interactor plays the tap sound, so a tap it ignores is silent).
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game04/view/game/ISlimeContainerMaterial.hpp"

namespace Quibblo::Game04::View::Game {

class SlimeContainerMaterial : public puddle::Component, public ISlimeContainerMaterial {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game04.View.Game.SlimeContainerMaterial";
  static void Bind(puddle::BinderOf<SlimeContainerMaterial> auto& b) {
    b.Field("index", &SlimeContainerMaterial::index);
    b.Field("slimeAnimator", &SlimeContainerMaterial::slimeAnimator);
    b.Field("collider", &SlimeContainerMaterial::collider);
    b.Field("colorRenderer", &SlimeContainerMaterial::colorRenderer);
  }
  // The trigger name that StartWaiting sets on the animator; it has to match the animator's own
  // parameter name.
  struct AnimatorParameter {
    static constexpr const char* Wait = "Wait";
  };

  int Index() const override { return index; }
  Common::Slime::SlimeColor Color() const override;
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  puddle::Vector3 Rotation() const override;
  void SetRotation(puddle::Vector3 rotation) override;
  void SetActive(bool active) override;
  void SetTapActive(bool active) override;
  // Also false when there is no collider, so after SetTapActive(true) on such a slime this still
  // answers false.
  bool TapActive() const { return collider && collider->Enabled(); }
  void StartWaiting() override;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;

  // The key by which the area finds this slime and which its taps are reported as. It should be
  // unique within an area, because a lookup stops at the first match.
  int index = 0;
  puddle::Ref<puddle::Animator> slimeAnimator;
  puddle::Ref<puddle::Collider2D> collider;
  puddle::Ref<Common::Slime::SlimeColorRenderer> colorRenderer;

 private:
  Common::ObservablePointerDownTrigger& PointerDownTrigger();
  // Not named in Bind: PointerDownTrigger fills it, so code should go through that method and not
  // read the field directly.
  puddle::Ref<Common::ObservablePointerDownTrigger> pointerDownTrigger_;
};

}  // namespace Quibblo::Game04::View::Game
