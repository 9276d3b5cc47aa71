/*
 * Runs a separate tap-to-scene loop for each half of the screen. Awake checks the series, zeroes
 * the counters, subscribes to taps and sets the slimes idle. A tap then goes to
 * HandleSlimeWillTap, which plays the scene at the current counter, while that scene's signal
 * calls PrepareForNextStep to reopen taps and advance the counter.
 */
#include "games/game02/interactor/GameInteractor.hpp"

#include <string>

#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game02::Interactor {

using Model::AreaType;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 2 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  const auto areas = Trellin::EnumUtility::GetValues<AreaType>();
  // A half without scenes would leave its slime dead and its counter without a modulus.
  for (AreaType area : areas)
    if (GamePresenter().GetStepsCountForArea(area) <= 0)
      throw puddle::InvalidOperationException("The " + std::string(puddle::EnumName(area)) +
                                              " area of game 2 has no scenes in its series.");
  for (AreaType area : areas) currentAreaStepCounter_.Set(area, 0);
  for (AreaType area : areas) StartObservingSlimeWillTap(area);
  for (AreaType area : areas) GamePresenter().SlimeStartWaiting(area);
}

void GameInteractor::OnDestroy() {
  // A wait still pending here captures `this`, so it must not outlive the component.
  for (auto& [area, wait] : enableTapSignalWait_) wait.Dispose();
}

void GameInteractor::StartObservingSlimeWillTap(AreaType area) {
  auto token = DestroyCancellationToken();
  GamePresenter()
      .SlimeWillTapAsObservable(area)
      .Subscribe([this, area, token](const puddle::Unit&) { HandleSlimeWillTap(area, token).Forget(); })
      .AddTo(*this);
}

puddle::Task<void> GameInteractor::HandleSlimeWillTap(AreaType area, puddle::CancellationToken token) {
  auto& presenter = GamePresenter();
  presenter.SlimeSetTapEnabled(area, false);
  presenter.SlimeStopWaiting(area);
  // Subscribed before PerformStep starts the scene, so that an early signal is not missed. Set
  // also disposes the half's previous wait.
  enableTapSignalWait_[area].Set(presenter.DidEnableTapSignalAsObservable(area).First().Subscribe(
      [this, area](const puddle::Unit&) { PrepareForNextStep(area); }));
  // If the half's first scene is still ending when a tap starts the second, the count is 2 while
  // the first call holds 1, so the first returns without idling the slime.
  const int step = ++startedSteps_[area];
  auto self = puddle::Ref<GameInteractor>(this);
  co_await presenter.PerformStep(area, currentAreaStepCounter_[area], token);
  // A newer scene of this half has begun meanwhile: its slime is playing, not idling.
  if (self->startedSteps_[area] != step) co_return;
  self->GamePresenter().SlimeStartWaiting(area);
}

void GameInteractor::PrepareForNextStep(AreaType area) {
  GamePresenter().SlimeSetTapEnabled(area, true);
  // With three scenes the counter runs 0, 1, 2 and then 0 again.
  currentAreaStepCounter_.Set(area, (currentAreaStepCounter_[area] + 1) % GamePresenter().GetStepsCountForArea(area));
}

}  // namespace Quibblo::Game02::Interactor
