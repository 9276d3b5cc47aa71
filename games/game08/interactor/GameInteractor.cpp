/*
 * Runs game 8 as a loop of rounds. Awake picks the first arrangement and starts StartGameAsync,
 * which waits for the presentation and then subscribes to drags, contacts and the count of found
 * slimes. When that count reaches the arrangement's number of slimes, PrepareNextGameAsync drops
 * the subscriptions, plays the clear, waits for the jingle and starts the next round. The drag,
 * contact and count subscriptions live in gameDisposable_, while findOutAllPlayed_ carries the end
 * of the jingle from the signal handler to the waiting task.
 */
#include "games/game08/interactor/GameInteractor.hpp"

#include <algorithm>

#include "engine/core/Exception.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "engine/task/Waits.hpp"
#include "games/common/ObservableAwait.hpp"
#include "trellin/Core/MusicPlayer.hpp"

namespace Quibblo::Game08::Interactor {

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 8 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  auto token = DestroyCancellationToken();
  UpdateArrangementPatternIndex();
  StartGameAsync(token).Forget();
}

void GameInteractor::OnDestroy() { gameDisposable_.Dispose(); }

void GameInteractor::UpdateArrangementPatternIndex() {
  const int count = GamePresenter().ArrangementPatternCount();
  if (count <= 0) throw puddle::InvalidOperationException("The scene of game 8 has no arrangement.");
  // From -1 the first call gives 0; with three arrangements the calls run 0, 1, 2, 0.
  arrangementPatternIndex_ = (arrangementPatternIndex_ + 1) % count;
  GamePresenter().SetArrangementPatternIndex(arrangementPatternIndex_);
}

puddle::Task<void> GameInteractor::StartGameAsync(puddle::CancellationToken token) {
  auto self = puddle::Ref<GameInteractor>(this);
  co_await GamePresenter().PerformPresentAsync(token);
  // Only once the arrangement has been presented do drags and contacts count.
  self->foundSlimeIndexList_.ObserveCountChanged()
      .Subscribe([self, token](const int& count) {
        // The list holds each index once, so with three slimes this is true at the third different
        // find and not again in the round.
        if (count == self->GamePresenter().SlimeCount()) self->PrepareNextGameAsync(token).Forget();
      })
      .AddTo(self->gameDisposable_);
  self->StartObservingFindOutAllSignal();
  self->StartObservingLightMaskDrag();
  self->StartObservingSlimeWithLightMaskEvents();
}

// Tied to the component and not to gameDisposable_, because PrepareNextGameAsync clears that
// before it plays the timeline whose signal this waits for.
void GameInteractor::StartObservingFindOutAllSignal() {
  // One signal per clear; the subscription ends by itself after it.
  GamePresenter()
      .FindOutAllSignalDidReceiveAsObservable()
      .First()
      .Subscribe([this](const puddle::Unit&) { HandleFindOutAllSignal(); })
      .AddTo(*this);
}

void GameInteractor::StartObservingLightMaskDrag() {
  auto& p = GamePresenter();
  p.LightMaskOnBeginDragAsObservable()
      .Subscribe([this](const puddle::Vector3& position) { LightMaskOnBeginDrag(position); })
      .AddTo(gameDisposable_);
  p.LightMaskOnDragAsObservable()
      .Subscribe([this](const puddle::Vector3& position) { LightMaskOnDrag(position); })
      .AddTo(gameDisposable_);
  p.LightMaskOnEndDragAsObservable()
      .Subscribe([this](const puddle::Vector3& position) { LightMaskOnEndDrag(position); })
      .AddTo(gameDisposable_);
}

void GameInteractor::StartObservingSlimeWithLightMaskEvents() {
  GamePresenter()
      .SlimeDidLightMaskEnterAsObservable()
      .Subscribe([this](const Message::SlimeColliderMessage& message) { HandleSlimeLightMaskEnter(message); })
      .AddTo(gameDisposable_);
}

puddle::Vector3 GameInteractor::GetOffsetPosition(puddle::Vector3 position) const {
  return {position.x + dragOffset.x, position.y + dragOffset.y, position.z};
}

void GameInteractor::LightMaskOnBeginDrag(puddle::Vector3 position) {
  GamePresenter().LightMaskSetPosition(GetOffsetPosition(position));
}

void GameInteractor::LightMaskOnDrag(puddle::Vector3 position) {
  GamePresenter().LightMaskSetPosition(GetOffsetPosition(position));
  UpdateSlimeNameShowStatus();
}

void GameInteractor::LightMaskOnEndDrag(puddle::Vector3 position) {
  GamePresenter().LightMaskSetPosition(GetOffsetPosition(position));
}

void GameInteractor::UpdateSlimeNameShowStatus() {
  const std::vector<int> lit = GamePresenter().LightMaskOverlappingSlimeList();
  // The label stays while the slime named last is still lit: with last 5, the light over 2 and 5
  // keeps it, over 2 alone dismisses it.
  if (std::find(lit.begin(), lit.end(), lastLightenSlimeIndex_) != lit.end()) return;
  GamePresenter().SlimeDismissName();
  lastLightenSlimeIndex_ = -1;
}

void GameInteractor::HandleSlimeLightMaskEnter(const Message::SlimeColliderMessage& message) {
  auto& p = GamePresenter();
  p.SlimeFound(message.Index());
  p.SlimePresentName(message.Type(), message.Color());
  lastLightenSlimeIndex_ = message.Index();
  const auto& found = foundSlimeIndexList_.Items();
  // A slime touched again is shown again but not counted twice, so contacts in the wait before the
  // clear cannot start another one.
  if (std::find(found.begin(), found.end(), message.Index()) == found.end()) foundSlimeIndexList_.Add(message.Index());
}

void GameInteractor::HandleFindOutAllSignal() {
  // A completed AsyncSubject stays completed, so without a new one the wait in
  // PrepareNextGameAsync would end at once on the previous clear's jingle.
  findOutAllPlayed_ = puddle::AsyncSubject<puddle::Unit>();
  // The music player outlives the scene: once the jingle is over, the subject is completed only if
  // this interactor still exists.
  puddle::WaitThen(*this, Trellin::MusicPlayer::Current().PlayMEAsync(audioClipFindOutAll), [this] {
    // An AsyncSubject hands out its last value only on completion, so both calls are needed for
    // the waiting task to receive one.
    findOutAllPlayed_.OnNext(puddle::Unit{});
    findOutAllPlayed_.OnCompleted();
  });
}

puddle::Task<void> GameInteractor::PrepareNextGameAsync(puddle::CancellationToken token) {
  auto self = puddle::Ref<GameInteractor>(this);
  co_await puddle::WaitSeconds(ShowTransitionNextWaitSeconds, puddle::DelayType::DeltaTime, token);
  // Goes before the list is emptied: the count observer is gone by then, and drags and contacts no
  // longer act during the clear.
  self->gameDisposable_.Clear();
  self->foundSlimeIndexList_.Clear();
  // The label goes with the found slimes: no empty plate stands over the clear or the next arrangement.
  self->GamePresenter().SlimeDismissName();
  self->GamePresenter().SlimeClearName();
  self->lastLightenSlimeIndex_ = -1;
  co_await self->GamePresenter().PerformClearAsync(self->arrangementPatternIndex_, token);
  // The clear's signal has replaced the subject by now; its jingle may still be playing.
  co_await Common::FirstAsync<puddle::Unit>(self->findOutAllPlayed_.AsObservable(), token);
  self->GamePresenter().LightMaskSetPosition({0, 0, 0});
  self->UpdateArrangementPatternIndex();
  // Not awaited, so this round's task ends here instead of staying open through the later rounds.
  self->StartGameAsync(token).Forget();
}

}  // namespace Quibblo::Game08::Interactor
