/*
 * Declares the scene component behind ILayoutPattern, holding its own index and references to its
 * slimes. Calls for one slime are forwarded inline through Slime(), and calls for all of them loop
 * over slimeContainerList in the source file. Whether a slime is moving or changing is not
 * recorded here.
 */
#pragma once
// A hand-made arrangement of slimes (one is chosen per visit).
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game01/view/game/ILayoutPattern.hpp"
#include "games/game01/view/game/SlimeContainer.hpp"

namespace Quibblo::Game01::View::Game {

class LayoutPattern : public puddle::Component, public ILayoutPattern {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.View.Game.LayoutPattern";
  static void Bind(puddle::BinderOf<LayoutPattern> auto& b) {
    b.Field("index", &LayoutPattern::index);
    b.Field("slimeContainerList", &LayoutPattern::slimeContainerList);
  }

  int Index() const override { return index; }
  void SetActive(bool active) override;
  void SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) override;
  void SetSlimeSpeed(Model::SlimeSpeed speed) override;
  void AllSlimesStartMoving() override;
  void AllSlimesStartWaiting() override;
  void SlimeStartMoving(int slimeIndex) override { Slime(slimeIndex).StartMoving(); }
  void SlimeStopMoving(int slimeIndex) override { Slime(slimeIndex).StopMoving(); }
  puddle::Task<void> SlimeTransformAsync(int slimeIndex, Common::Slime::SlimeNormalShapeType from,
                                         Common::Slime::SlimeNormalShapeType to, puddle::CancellationToken token) override {
    // The task comes straight from the slime; an unknown index throws before any morph begins.
    return Slime(slimeIndex).TransformAsync(from, to, std::move(token));
  }
  void SlimeStartWaiting(int slimeIndex) override { Slime(slimeIndex).StartWaiting(); }
  puddle::Observable<int> SlimeWillTapAsObservable() override;

  // Must be unique among the presenter's layouts and lie between 0 and their count - 1, because
  // the interactor draws from that range.
  int index = 0;
  // A slime is matched by its own index field, not by its position in this list.
  std::vector<puddle::Ref<SlimeContainer>> slimeContainerList;

 private:
  // The first slime with that index; InvalidOperationException when none carries it.
  ISlimeContainer& Slime(int slimeIndex) const;
};

}  // namespace Quibblo::Game01::View::Game
