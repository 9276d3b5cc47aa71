#pragma once
// The area that takes game 13's taps: a box collider over the whole screen that reports every
// pointer down.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Game13::View::Game {

class TouchArea : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.View.Game.TouchArea";
  static void Bind(puddle::BinderOf<TouchArea> auto& b) { b.Field("boxCollider2D", &TouchArea::boxCollider2D); }

  void setSize(puddle::Vector2 size) {
    if (boxCollider2D) boxCollider2D->SetSize(size);
  }
  puddle::Observable<puddle::Unit> OnClickedAsObservable() const { return onClicked_.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData&) override { onClicked_.OnNext(puddle::Unit{}); }

  puddle::Ref<puddle::BoxCollider2D> boxCollider2D;

 protected:
  void OnDestroy() override { onClicked_.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> onClicked_;
};

}  // namespace Quibblo::Game13::View::Game
