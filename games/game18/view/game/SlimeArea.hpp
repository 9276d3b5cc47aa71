/*
 * Component that turns a request to the group into a call on the slime or slimes it concerns.
 * Binding supplies the area type and both lists, and the component keeps no other state. Calls
 * with an index go through Slime(), so an unknown index throws in each of them.
 */
#pragma once
// A group of slimes painted in one colour: the play area or the transition area.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game18/view/game/ISlimeArea.hpp"
#include "games/game18/view/game/SlimeNormal.hpp"

namespace Quibblo::Game18::View::Game {

class SlimeArea : public puddle::Component, public ISlimeArea {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game18.View.Game.SlimeArea";
  static void Bind(puddle::BinderOf<SlimeArea> auto& b) {
    b.Field("areaType", &SlimeArea::areaType);
    b.Field("slimeColorRendererList", &SlimeArea::slimeColorRendererList);
    b.Field("slimeNormalList", &SlimeArea::slimeNormalList);
  }

  Model::SlimeAreaType AreaType() const override { return areaType; }
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  // Counts list entries, empty references included: a list of five with one empty reference gives
  // 5, although SlimeAllWait reaches only four slimes.
  int SlimeCount() const override { return static_cast<int>(slimeNormalList.size()); }
  void SetSlimeColor(Common::Slime::SlimeColor color) override;
  puddle::Vector3 GetSlimePosition(int index) const override { return Slime(index).Position(); }
  void SetSlimePosition(int index, puddle::Vector3 position) override { Slime(index).SetPosition(position); }
  void SetSlimeTapEnabled(int index, bool enabled) override { Slime(index).SetTapEnabled(enabled); }
  puddle::Task<void> SlimeDismissAsync(int index, puddle::CancellationToken token) override {
    // Not a coroutine: the lookup runs at once, so an unknown index throws from this call itself
    // and not later from the awaited task.
    return Slime(index).DismissAsync(std::move(token));
  }
  puddle::Task<void> SlimeFallAsync(int index, puddle::CancellationToken token) override {
    return Slime(index).FallAsync(std::move(token));
  }
  void SlimeStop(int index) override { Slime(index).Stop(); }
  void SlimeAllWait() override;
  void SlimeWait(int index) override { Slime(index).Wait(); }
  puddle::Observable<int> SlimeWillTapAsObservable() override;

  Model::SlimeAreaType areaType = Model::SlimeAreaType::Play;
  std::vector<puddle::Ref<Common::Slime::SlimeColorRenderer>> slimeColorRendererList;
  // Order matters only when two slimes share an index: the indexed calls then reach the earlier
  // one, while SlimeAllWait and the tap stream cover both.
  std::vector<puddle::Ref<SlimeNormal>> slimeNormalList;

 private:
  // The first slime with that index; InvalidOperationException when none carries it.
  ISlimeNormal& Slime(int index) const;
};

}  // namespace Quibblo::Game18::View::Game
