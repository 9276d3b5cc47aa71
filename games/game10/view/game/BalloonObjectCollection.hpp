#pragma once
// The balloons of the scene, in scene order: draws their colours and merges their streams.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game10/view/game/BalloonObject.hpp"
#include "games/game10/view/game/IBalloonObjectCollection.hpp"

namespace Quibblo::Game10::View::Game {

class BalloonObjectCollection : public puddle::Component, public IBalloonObjectCollection {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game10.View.Game.BalloonObjectCollection";
  static void Bind(puddle::BinderOf<BalloonObjectCollection> auto& b) {
    b.Field("balloonObjects", &BalloonObjectCollection::balloonObjects);
  }

  void changeBalloonColor() override;
  // The colours drawn for `count` balloons from `colours`: each entry taken at most once, uniformly
  // at random among those left; LightBlue (with a warning) once they have run out.
  static std::vector<Common::Slime::SlimeColor> DrawColors(std::vector<Common::Slime::SlimeColor> colours, size_t count);
  void Wait() override;
  puddle::Observable<puddle::Unit> OnClickAsObservable() const override;
  puddle::Observable<Common::Slime::SlimeColor> OnBreakAnimationEndAsObservable() const override;
  bool isBreakAllBalloon() const override;

  std::vector<puddle::Ref<BalloonObject>> balloonObjects;
};

}  // namespace Quibblo::Game10::View::Game
