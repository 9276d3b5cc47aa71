/*
 * Publishes pointer presses on the slime through TapSubject, which outside code sees as
 * WillTapAsObservable, and ends that stream when the component is destroyed.
 */
#pragma once
// A slime that takes taps through its collider and idles ("Wait") or holds still ("Stop").
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game02/view/game/ISlimeNormal.hpp"

namespace Quibblo::Game02::View::Game {

class SlimeNormal : public puddle::Component, public ISlimeNormal, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game02.View.Game.SlimeNormal";
  static void Bind(puddle::BinderOf<SlimeNormal> auto& b) {
    b.Field("animator", &SlimeNormal::animator);
    b.Field("collider", &SlimeNormal::collider);
  }

  void SetTapEnabled(bool enabled) override;
  // An unset collider reads as "not tappable" here, although SetTapEnabled throws for it.
  bool TapEnabled() const { return collider && collider->Enabled(); }
  void StartWaiting() override;
  void StopWaiting() override;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override { return TapSubject.AsObservable(); }
  // Does not consult TapEnabled: blocking taps rests on the disabled collider receiving no
  // presses, so a direct call still emits an item.
  void OnPointerDown(puddle::PointerEventData&) override { TapSubject.OnNext(puddle::Unit{}); }

  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<puddle::Collider2D> collider;
  puddle::Subject<puddle::Unit> TapSubject;

 protected:
  // Completion tells subscribers that no further tap will come.
  void OnDestroy() override { TapSubject.OnCompleted(); }
};

}  // namespace Quibblo::Game02::View::Game
