#pragma once
// The rules of game 2: a tapped slime plays the next scene of its half's series (wrapping round
// after the last) and takes taps again from that scene's enable-tap signal. The halves are
// independent. A tap after the signal starts the next scene while the earlier one may still be
// ending; only the newest scene of a half sets its slime idle when it ends.
#include <map>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "games/game02/model/AreaType.hpp"
#include "games/game02/presenter/IGamePresenter.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game02::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game02.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) { b.Field("gamePresenter", &GameInteractor::gamePresenter); }

  // The number of the next scene of each half.
  Trellin::EnumSerializableDictionary<Model::AreaType, int>& CurrentAreaStepCounter() { return currentAreaStepCounter_; }

  void StartObservingSlimeWillTap(Model::AreaType area);
  puddle::Task<void> HandleSlimeWillTap(Model::AreaType area, puddle::CancellationToken token);
  void PrepareForNextStep(Model::AreaType area);

  puddle::Ref<Presenter::IGamePresenter> gamePresenter;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;

  Trellin::EnumSerializableDictionary<Model::AreaType, int> currentAreaStepCounter_;
  // Counts the scenes started in each half, so that a scene that ends after a newer one has begun
  // leaves the slime to the newer one.
  std::map<Model::AreaType, int> startedSteps_;
  // The wait for the playing scene's enable-tap signal, one per half.
  std::map<Model::AreaType, puddle::SerialDisposable> enableTapSignalWait_;
};

}  // namespace Quibblo::Game02::Interactor
