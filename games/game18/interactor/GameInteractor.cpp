/*
 * Runs the rounds of the game as a loop of subscriptions and awaited animations. Awake stores the
 * layout, picks the first colour and calls StartGame; each tap then runs HandleSlimeWillTap, which
 * moves one slime through its statuses. Every status change is observed, and the one that makes
 * all slimes fallen starts Unite. That leads to PrepareNextGameAsync, which resets the scene and
 * calls StartGame again. The status list is the shared state by which overlapping taps know of
 * each other.
 */
#include "games/game18/interactor/GameInteractor.hpp"

#include <string>

#include "engine/core/Input.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Game18::Interactor {

using Model::SlimeAreaType;
using Model::SlimeStatus;

Presenter::IGamePresenter& GameInteractor::GamePresenter() const {
  auto* p = gamePresenter.Get();
  if (p == nullptr) throw puddle::InvalidOperationException("The GameInteractor of game 18 has no presenter set.");
  return *p;
}

void GameInteractor::Awake() {
  // Read before the next line changes it, so that OnDestroy can put the earlier setting back.
  originalMultiTouchEnabled_ = puddle::Input::MultiTouchEnabled();
  puddle::Input::SetMultiTouchEnabled(false);
  auto token = DestroyCancellationToken();
  // Positions must be stored before any slime or area moves, as every later round is reset to
  // them. The index must be updated before the colour is set: it starts at -1, which at() would
  // reject.
  StoreOriginalPositions();
  UpdateCurrentPatternIndex();
  InitializeSlimeColor();
  InitializeSlimeStatus();
  StartGame(token);
}

void GameInteractor::OnDestroy() {
  puddle::Input::SetMultiTouchEnabled(originalMultiTouchEnabled_);
  gameDisposable_.Dispose();
}

void GameInteractor::StoreOriginalPositions() {
  auto& p = GamePresenter();
  areaOriginalPositions_[SlimeAreaType::Play] = p.GetAreaPosition(SlimeAreaType::Play);
  areaOriginalPositions_[SlimeAreaType::Transition] = p.GetAreaPosition(SlimeAreaType::Transition);
  // Appends, so a second call would store every slime twice.
  for (int i = 0; i < p.SlimeCount(); ++i) slimeOriginalPositions_.push_back(p.GetSlimePosition(i));
}

void GameInteractor::UpdateCurrentPatternIndex() {
  if (enabledSlimeColorList.empty())
    throw puddle::InvalidOperationException("The GameInteractor of game 18 has an empty enabledSlimeColorList.");
  // Starting from -1, three colours give 0, 1, 2 and then 0 again; a single colour always gives 0.
  currentPatternIndex_ = (currentPatternIndex_ + 1) % static_cast<int>(enabledSlimeColorList.size());
}

void GameInteractor::InitializeSlimeColor() {
  GamePresenter().SetSlimeColor(enabledSlimeColorList.at(static_cast<size_t>(currentPatternIndex_)), SlimeAreaType::Play);
}

void GameInteractor::InitializeSlimeStatus() {
  PrepareSlimeStatusList();
  MakeAllSlimeStatusWaiting();
}

void GameInteractor::PrepareSlimeStatusList() {
  while (slimeStatusList_.Count() < GamePresenter().SlimeCount()) slimeStatusList_.Add(SlimeStatus::waiting);
}

void GameInteractor::MakeAllSlimeStatusWaiting() {
  for (int i = 0; i < slimeStatusList_.Count(); ++i) slimeStatusList_.Replace(i, SlimeStatus::waiting);
}

void GameInteractor::StartGame(puddle::CancellationToken token) {
  // Drops the previous round's subscriptions; otherwise each tap would be handled once per round
  // played. Clear leaves the container usable, while OnDestroy disposes of it for good.
  gameDisposable_.Clear();
  GamePresenter().EventHandlingResume();
  StartObservingSlimeWillTap(token);
  StartObservingAllSlimesFallen(token);
  GamePresenter().SlimeAllWait();
}

void GameInteractor::StartObservingSlimeWillTap(puddle::CancellationToken token) {
  GamePresenter()
      .SlimeWillTapAsObservable()
      .Subscribe([this, token](const int& index) { HandleSlimeWillTap(index, token).Forget(); })
      .AddTo(gameDisposable_);
}

bool GameInteractor::IsSlimeFallingOrFallen(int index) const {
  SlimeStatus s = slimeStatusList_[index];
  return s == SlimeStatus::falling || s == SlimeStatus::fallen;
}

// Counts the slimes already on their way, including the caller's own, which must be marked falling
// beforehand. With two fallen and one just tapped the count is 3, giving slot 2; with none marked
// the result is -1.
int GameInteractor::CalculateFallStartPositionIndex() const {
  int count = 0;
  for (SlimeStatus s : slimeStatusList_.Items())
    if (s == SlimeStatus::falling || s == SlimeStatus::fallen) ++count;
  return count - 1;
}

puddle::Task<void> GameInteractor::HandleSlimeWillTap(int index, puddle::CancellationToken token) {
  if (IsSlimeFallingOrFallen(index)) co_return;
  // Marked before the first wait, so another tap on the same slime is turned away by the check
  // above. A slime that is merely stopping passes that check and may be tapped.
  slimeStatusList_.Replace(index, SlimeStatus::falling);
  auto self = puddle::Ref<GameInteractor>(this);
  co_await puddle::WaitNextFrame(token);
  const int slot = self->CalculateFallStartPositionIndex();
  // The list needs a start point for each slime: five slimes use slots 0 to 4.
  if (slot < 0 || slot >= static_cast<int>(self->fallStartPositionList.size()))
    throw puddle::InvalidOperationException("Game 18 has " + std::to_string(self->fallStartPositionList.size()) +
                                            " fall start points; slot " + std::to_string(slot) + " does not exist.");
  self->GamePresenter().SetSlimeTapEnabled(index, false);
  // The tapped slime is falling by now, so only the others are frozen.
  self->StopWaitingSlimes();
  co_await self->GamePresenter().SlimeDismissAsync(index, token);
  co_await puddle::WaitNextFrame(token);
  const puddle::Vector2 start = self->fallStartPositionList[static_cast<size_t>(slot)];
  // Moved only after the dismissal has finished, so the slime is not seen jumping to its start
  // point.
  self->GamePresenter().SetSlimePosition(index, {start.x, start.y, 0});
  co_await self->GamePresenter().SlimeFallAsync(index, token);
  // The status must change before the restart: while this slime still counted as falling,
  // SlimeRestartWaiting would return at once and leave the others frozen. For the last slime this
  // change also triggers Unite, and the restart then finds nothing to wake.
  self->slimeStatusList_.Replace(index, SlimeStatus::fallen);
  self->SlimeRestartWaiting();
}

void GameInteractor::StopWaitingSlimes() {
  for (int i = 0; i < slimeStatusList_.Count(); ++i) {
    if (slimeStatusList_[i] != SlimeStatus::waiting) continue;
    // Stopping, unlike fallen, marks the slimes that SlimeRestartWaiting may wake again.
    slimeStatusList_.Replace(i, SlimeStatus::stopping);
    GamePresenter().SlimeStop(i);
  }
}

void GameInteractor::SlimeRestartWaiting() {
  // With two slimes dropping at once, the first to land returns here and the second wakes the
  // rest.
  for (SlimeStatus s : slimeStatusList_.Items())
    if (s == SlimeStatus::falling) return;
  for (int i = 0; i < slimeStatusList_.Count(); ++i) {
    if (slimeStatusList_[i] != SlimeStatus::stopping) continue;
    slimeStatusList_.Replace(i, SlimeStatus::waiting);
    GamePresenter().SlimeWait(i);
  }
}

void GameInteractor::StartObservingAllSlimesFallen(puddle::CancellationToken token) {
  slimeStatusList_.ObserveReplace()
      .Subscribe([this, token](const puddle::CollectionReplaceEvent<SlimeStatus>&) {
        // Counted afresh at every replacement. When the next round is prepared, the first reset to
        // waiting already brings the count below the total, so Unite is not started twice.
        int fallen = 0;
        for (SlimeStatus s : slimeStatusList_.Items())
          if (s == SlimeStatus::fallen) ++fallen;
        if (fallen == GamePresenter().SlimeCount()) Unite(token).Forget();
      })
      .AddTo(gameDisposable_);
}

puddle::Task<void> GameInteractor::Unite(puddle::CancellationToken token) {
  // Input stays blocked through both animations until StartGame resumes it.
  GamePresenter().EventHandlingPrevent();
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().PerformUniteAsync(token);
  co_await self->PrepareNextGameAsync(token);
}

puddle::Task<void> GameInteractor::PrepareNextGameAsync(puddle::CancellationToken token) {
  UpdateCurrentPatternIndex();
  const auto next = enabledSlimeColorList.at(static_cast<size_t>(currentPatternIndex_));
  // The incoming group gets its colour before the slide makes it visible.
  GamePresenter().SetSlimeColor(next, SlimeAreaType::Transition);
  GamePresenter().PlayAudioClipOneShot(audioClipTransition);
  auto self = puddle::Ref<GameInteractor>(this);
  co_await self->GamePresenter().PerformMoveToNextAsync(token);
  // After the slide the play area takes the colour of the group that slid in. Putting both areas
  // back then leaves the same picture, now made of the tappable slimes.
  self->GamePresenter().SetSlimeColor(next, SlimeAreaType::Play);
  self->RestoreOriginalPositions();
  self->MakeAllSlimeTapEnabled();
  self->PrepareSlimeStatusList();
  self->MakeAllSlimeStatusWaiting();
  self->StartGame(token);
}

void GameInteractor::RestoreOriginalPositions() {
  auto& p = GamePresenter();
  p.SetAreaPosition(SlimeAreaType::Play, areaOriginalPositions_.at(SlimeAreaType::Play));
  for (int i = 0; i < static_cast<int>(slimeOriginalPositions_.size()); ++i)
    p.SetSlimePosition(i, slimeOriginalPositions_[static_cast<size_t>(i)]);
  p.SetAreaPosition(SlimeAreaType::Transition, areaOriginalPositions_.at(SlimeAreaType::Transition));
}

void GameInteractor::MakeAllSlimeTapEnabled() {
  for (int i = 0; i < GamePresenter().SlimeCount(); ++i) GamePresenter().SetSlimeTapEnabled(i, true);
}

}  // namespace Quibblo::Game18::Interactor
