#pragma once
// One half of the screen: forwards to its slime and to the receiver of its scenes' signals.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/game02/view/game/IArea.hpp"
#include "games/game02/view/game/SlimeNormal.hpp"

namespace Quibblo::Game02::View::Game {

class Area : public puddle::Component, public IArea {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game02.View.Game.Area";
  static void Bind(puddle::BinderOf<Area> auto& b) {
    b.Field("areaType", &Area::areaType);
    b.Field("slimeNormal", &Area::slimeNormal);
    b.Field("timelineSignalReceiver", &Area::timelineSignalReceiver);
  }
  // The signal each scene of the half sends when its slime may be tapped again.
  static constexpr const char* kEnableTapSignal = "DispatchEnableTapSignal";

  Model::AreaType AreaType() const override { return areaType; }
  void SlimeSetTapEnabled(bool enabled) override { Slime().SetTapEnabled(enabled); }
  void SlimeStartWaiting() override { Slime().StartWaiting(); }
  void SlimeStopWaiting() override { Slime().StopWaiting(); }
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() override { return Slime().WillTapAsObservable(); }
  puddle::Observable<puddle::Unit> DidEnableTapSignalAsObservable() override;

  Model::AreaType areaType = Model::AreaType::Upper;
  puddle::Ref<SlimeNormal> slimeNormal;
  puddle::Ref<Common::DispatchReceiver> timelineSignalReceiver;

 private:
  ISlimeNormal& Slime() const;
};

}  // namespace Quibblo::Game02::View::Game
