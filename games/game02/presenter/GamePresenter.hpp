/*
 * Holds two bound collections that are both looked up by area type: the areas and the timeline
 * series. Slime commands and observables go through Area to the matching view, while counting and
 * playing scenes go through Series. A half therefore needs an entry in both, and a gap shows only
 * when an operation first needs it.
 */
#pragma once
// Game 2's presenter: finds each half's view by its area type and plays the half's scenes.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game02/presenter/IGamePresenter.hpp"
#include "games/game02/view/game/Area.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game02::Presenter {

// The interactor refers to its presenter through IGamePresenter, so this class has to keep that
// base to be usable there.
class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game02.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("areaList", &GamePresenter::areaList);
    b.Field("timelineForAreaDictionary", &GamePresenter::timelineForAreaDictionary);
  }

  int GetStepsCountForArea(Model::AreaType area) const override;
  puddle::Task<void> PerformStep(Model::AreaType area, int stepIndex, puddle::CancellationToken token) override;
  // The area is looked up on each call and not cached, so a change to areaList counts from the
  // next call.
  void SlimeSetTapEnabled(Model::AreaType area, bool enabled) override { Area(area).SlimeSetTapEnabled(enabled); }
  void SlimeStartWaiting(Model::AreaType area) override { Area(area).SlimeStartWaiting(); }
  void SlimeStopWaiting(Model::AreaType area) override { Area(area).SlimeStopWaiting(); }
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable(Model::AreaType area) override {
    return Area(area).SlimeWillTapAsObservable();
  }
  puddle::Observable<puddle::Unit> DidEnableTapSignalAsObservable(Model::AreaType area) override {
    return Area(area).DidEnableTapSignalAsObservable();
  }

  std::vector<puddle::Ref<View::Game::Area>> areaList;
  // Each half's scenes in playing order.
  Trellin::EnumSerializableDictionary<Model::AreaType, std::vector<puddle::Ref<puddle::PlayableDirector>>>
      timelineForAreaDictionary;

 private:
  // The first area of that type; InvalidOperationException when there is none.
  View::Game::IArea& Area(Model::AreaType area) const;
  // Refers to the list inside timelineForAreaDictionary, so don't hold the result across changes
  // to that dictionary.
  const std::vector<puddle::Ref<puddle::PlayableDirector>>& Series(Model::AreaType area) const;
};

}  // namespace Quibblo::Game02::Presenter
