#pragma once
// The slime that watches game 13's tower being built: it reports a pointer down on itself (the
// rules do not listen: a tap anywhere builds).
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Game13::View::Game {

class SlimeManager : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.View.Game.SlimeManager";
  static void Bind(puddle::BinderOf<SlimeManager> auto&) {}

  puddle::Observable<puddle::Unit> OnClickedAsObservable() const { return onClicked_.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData&) override { onClicked_.OnNext(puddle::Unit{}); }

 protected:
  void OnDestroy() override { onClicked_.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> onClicked_;
};

}  // namespace Quibblo::Game13::View::Game
